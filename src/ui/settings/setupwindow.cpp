/*
 * Builds the settings form in code and keeps it in step with m_model, the edited copy of the
 * settings. User edits pass from a widget's handler into m_model.values(), some of them going on
 * through atOnce() to the running evening, while fill() and fillColours() carry the model back
 * into the widgets. Some widgets signal programmatic changes too, so m_filling is raised during a
 * fill and their handlers then leave the model alone. open() gets a freshly prepared model before
 * showing the form; save() and quit() hand it to the evening, whose answer decides whether the
 * window goes away.
 */
#include "ui/settings/setupwindow.h"

#include "audio/cdtracksource.h"
#include "evening/evening.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "settings/setupchecks.h"
#include "ui/dragicons.h"
#include "ui/settings/setupdatabasesection.h"
#include "ui/settings/setuplengthwarnings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A command in the drive list, not a drive. The combo box handlers compare against this text so
// that it is not stored as the CD drive.
constexpr const char* DiscImageItem = "Disc image...";

// Unpacks a colour that holds red in its lowest byte, then green, then blue, the reverse of the
// order in a style sheet: 0x0000FF gives "#ff0000", red.
QString colourName(int rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF).name();
}

// The length limit is the only check made here; letters still get in, so the handlers connected to
// the box have to judge the text.
QLineEdit* numberBox(int maxLength, int width, const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxLength);
    box->setFixedWidth(width);
    box->setAccessibleName(name);
    return box;
}

} // namespace

// The model made here is only a placeholder until open() replaces it. The build methods create the
// widgets that the fill methods dereference without a null check, so all of them must run before
// anything is filled.
SetupWindow::SetupWindow(Evening& evening, Notices& notices, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_evening(evening)
    , m_notices(notices)
    , m_prompts(prompts)
    , m_model(0)
{
    setObjectName(QStringLiteral("setupWindow"));
    setWindowTitle(QStringLiteral("Setup Program Defaults"));
    QFont compact = font();
    // Caps the size and never enlarges it: a 10 point font becomes 8.5, an 8 point font stays at
    // 8.
    compact.setPointSizeF(std::min(compact.pointSizeF(), 8.5));
    setFont(compact);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(buildNames());
    left->addWidget(buildGeneral());
    left->addStretch(1);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(buildColours());
    top->addWidget(buildDisplay(), 1);
    right->addLayout(top);
    auto* databases = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        auto* section = new SetupDatabaseSection(i == 0 ? DatabaseId::International : DatabaseId::Israeli, m_model,
                                                 evening.paths(), this);
        m_sections[static_cast<std::size_t>(i)] = section;
        databases->addWidget(section, 1);
        connect(section, &SetupDatabaseSection::typed, this, &SetupWindow::typed);
        connect(section, &SetupDatabaseSection::atOnceChanged, this, &SetupWindow::atOnce);
        // Clicking a type caption makes it the target of the colour sliders, so the sliders,
        // sample and hint are refreshed to show that caption's colour.
        connect(section, &SetupDatabaseSection::captionTargeted, this, [this, section](int caption) {
            m_model.targetCaption(section->database(), caption);
            fillColours();
        });
    }
    right->addLayout(databases);
    right->addWidget(buildButtons());
    outer->addLayout(right, 1);

    connect(&m_notices, &Notices::noticeTimerFired, this, &SetupWindow::hideNotice);
    // Comes after buildGeneral(), which creates the combo box that the drives are added to.
    fillCdDrives();
}

SetupWindow::~SetupWindow() = default;

QWidget* SetupWindow::buildNames()
{
    auto* box = new QGroupBox(QStringLiteral("Programmer Names"), this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    for (int slot = 0; slot < 16; ++slot) {
        auto* edit = new QLineEdit(box);
        edit->setAccessibleName(QStringLiteral("Programmer name %1").arg(slot + 1));
        m_names[static_cast<std::size_t>(slot)] = edit;
        // Fills the grid column by column, eight names in each: slot 10 lands in row 2 of the
        // second column.
        grid->addWidget(edit, slot % 8, slot / 8);
        // textEdited reports only changes made by the user, so the setText() calls in fill() and
        // programmerEdited() do not come back here.
        connect(edit, &QLineEdit::textEdited, this,
                [this, slot](const QString& text) { programmerEdited(slot, text); });
    }
    return box;
}

QWidget* SetupWindow::buildGeneral()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    // A label uses the current row and the field beside it advances the counter, so an added
    // setting needs exactly one row++, on its last widget.
    int row = 0;

    m_teaserPlay = numberBox(3, 40, QStringLiteral("Teaser play time"), box);
    m_teaserHoldOff = numberBox(3, 40, QStringLiteral("Teaser holdoff time"), box);
    grid->addWidget(new QLabel(QStringLiteral("Teaser play time"), box), row, 0);
    grid->addWidget(m_teaserPlay, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Teaser holdoff time"), box), row, 0);
    grid->addWidget(m_teaserHoldOff, row++, 1);
    connect(m_teaserPlay, &QLineEdit::textEdited, this, [this] { teaserEdited(m_teaserPlay, true); });
    connect(m_teaserHoldOff, &QLineEdit::textEdited, this, [this] { teaserEdited(m_teaserHoldOff, false); });

    m_cdDrive = new QComboBox(box);
    m_cdDrive->setEditable(true);
    m_cdDrive->setAccessibleName(QStringLiteral("CD drive"));
    m_cdDrive->setToolTip(QStringLiteral("A drive letter and colon (the first CD drive), a CD device, or a disc image "
                                         "(.cue or .toc) standing in for a disc"));
    grid->addWidget(new QLabel(QStringLiteral("CD drive"), box), row, 0);
    grid->addWidget(m_cdDrive, row++, 1, 1, 2);
    // Picking the disc image entry puts its caption in the edit field, but the editTextChanged
    // handler below skips that caption, so the model still holds the previous drive. That is the
    // value put back when the file dialog is cancelled and returns an empty name.
    connect(m_cdDrive, &QComboBox::textActivated, this, [this](const QString& text) {
        if (text == QLatin1String(DiscImageItem)) {
            const QString image = QFileDialog::getOpenFileName(this, QStringLiteral("CD drive"), QString(),
                                                               QStringLiteral("Disc images (*.cue *.toc)"), nullptr,
                                                               QFileDialog::DontUseNativeDialog);
            // Keeps the replacement text from signalling; the assignment after this block stores
            // it instead.
            const QSignalBlocker block(m_cdDrive);
            m_cdDrive->setEditText(image.isEmpty() ? m_model.values().cdDrive : image);
        }
        m_model.values().cdDrive = m_cdDrive->currentText();
    });
    connect(m_cdDrive, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // Typed text is stored as it changes. Text set by fill() came from the model, and the disc
        // image caption is a command, so neither is stored.
        if (m_filling || text == QLatin1String(DiscImageItem))
            return;
        m_model.values().cdDrive = text;
    });

    m_recordTeaching = new QCheckBox(
        QStringLiteral("Automatically record teaching date if a dance is played 2x in a 24 hour period"), box);
    grid->addWidget(m_recordTeaching, row++, 0, 1, 3);
    connect(m_recordTeaching, &QCheckBox::clicked, this, [this](bool on) { m_model.values().recordTeachingDate = on; });
    m_rememberRepertoire = new QCheckBox(QStringLiteral("Remember Repertoire settings on exit"), box);
    grid->addWidget(m_rememberRepertoire, row++, 0, 1, 3);
    connect(m_rememberRepertoire, &QCheckBox::clicked, this, [this](bool on) {
        // The mask itself is taken from the repertoire boxes when the file is written.
        m_model.values().rememberedRepertoire = on ? 0 : -1;
    });

    m_weeks = numberBox(2, 32, QStringLiteral("Weeks for 'recently taught' button"), box);
    grid->addWidget(new QLabel(QStringLiteral("Weeks for 'recently taught' button"), box), row, 0);
    grid->addWidget(m_weeks, row++, 1);
    connect(m_weeks, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!SetupChecks::weeksTextAcceptable(text)) {
            const QSignalBlocker block(m_weeks);
            // A refused text is replaced by the last accepted number: with 4 stored, the box
            // returns to "4". The exception is an emptied box while 0 is stored, which stays empty
            // so that the user can type a new number without a 0 in the way.
            m_weeks->setText(m_model.values().recentlyTaughtWeeks == 0 && text.isEmpty()
                                 ? QString()
                                 : QString::number(m_model.values().recentlyTaughtWeeks));
            return;
        }
        // toInt() gives 0 for text that is empty or not a number, so weeksTextAcceptable() has to
        // run first.
        m_model.values().recentlyTaughtWeeks = text.toInt();
        typed(QString());
    });

    m_tradPopups = new QCheckBox(QStringLiteral("Use Traditional Verification Popups"), box);
    grid->addWidget(m_tradPopups, row++, 0, 1, 3);
    connect(m_tradPopups, &QCheckBox::clicked, this, [this](bool on) { m_model.values().doTradPopups = on; });
    m_pathTooltips = new QCheckBox(QStringLiteral("Selector Path Tooltips"), box);
    grid->addWidget(m_pathTooltips, row++, 0, 1, 3);
    connect(m_pathTooltips, &QCheckBox::clicked, this, [this](bool on) { m_model.values().doPathTooltips = on; });

    m_wheel = numberBox(5, 48, QStringLiteral("Mousewheel Scroll Amount"), box);
    auto* wheelRow = new QHBoxLayout;
    wheelRow->addWidget(m_wheel);
    wheelRow->addWidget(new QLabel(QStringLiteral("2 - 999"), box));
    wheelRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Mousewheel Scroll Amount"), box), row, 0);
    grid->addLayout(wheelRow, row++, 1, 1, 2);
    // Checked when the box is left: typed digit by digit, "150" would pass
    // through "1", which the rule turns into 2.
    connect(m_wheel, &QLineEdit::editingFinished, this, &SetupWindow::wheelFinished);
    // Only marks that typing is going on. The amount reaches the model in wheelFinished(), not
    // here.
    connect(m_wheel, &QLineEdit::textEdited, this, [this] { typed(QString()); });

    m_dragIcon = new QToolButton(box);
    m_dragIcon->setAccessibleName(QStringLiteral("Drag Icon"));
    m_dragIcon->setToolTip(QStringLiteral("Click to see the next icon"));
    m_dragIcon->setIconSize(QSize(32, 32));
    m_dragIcon->setAutoRaise(false);
    grid->addWidget(new QLabel(QStringLiteral("Drag Icon"), box), row, 0);
    grid->addWidget(m_dragIcon, row++, 1);
    connect(m_dragIcon, &QToolButton::clicked, this, [this] {
        // The model picks the next icon first; the button then draws whatever number the model now
        // holds, and the running evening gets the same one.
        m_model.nextDragIcon();
        m_dragIcon->setIcon(DragIcons::pixmap(m_model.values().dragIcon));
        atOnce();
    });
    grid->setColumnStretch(2, 1);
    return box;
}

// One set of sliders serves several colours. The model remembers the current target, either the
// background, chosen by the sample button, or a type caption, chosen in a database section, and
// each change of target ends in fillColours().
QWidget* SetupWindow::buildColours()
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    const std::array<QString, 3> names{QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")};
    for (int c = 0; c < 3; ++c) {
        auto* slider = new QSlider(Qt::Horizontal, box);
        slider->setRange(0, SetupModel::MaxComponent);
        slider->setSingleStep(5);
        slider->setPageStep(30);
        slider->setMinimumWidth(170);
        slider->setAccessibleName(names[static_cast<std::size_t>(c)]);
        auto* value = new QLabel(box);
        value->setMinimumWidth(26);
        m_sliders[static_cast<std::size_t>(c)] = slider;
        m_sliderValues[static_cast<std::size_t>(c)] = value;
        grid->addWidget(new QLabel(names[static_cast<std::size_t>(c)], box), c, 0);
        grid->addWidget(slider, c, 1);
        grid->addWidget(value, c, 2);
        // The number beside the slider is updated before the m_filling test, so it also follows
        // changes made by fillColours(). The model is written only for changes that did not come
        // from a fill; fillColours() then moves the sliders again under the flag, which ends the
        // loop after one round.
        connect(slider, &QSlider::valueChanged, this, [this, c](int v) {
            m_sliderValues[static_cast<std::size_t>(c)]->setText(QString::number(v));
            if (m_filling)
                return;
            // The loop index doubles as the channel, so 0, 1 and 2 must stay red, green and blue
            // here, in SetupModel::Channel and in fillColours().
            m_model.setSlider(static_cast<SetupModel::Channel>(c), v);
            fillColours();
        });
    }
    m_sample = new QPushButton(QStringLiteral("Click  here or a type caption"), box);
    m_sample->setAccessibleName(QStringLiteral("Click  here or a type caption"));
    m_sample->setMinimumHeight(34);
    grid->addWidget(m_sample, 3, 0, 1, 3);
    m_hint = new QLabel(box);
    m_hint->setAlignment(Qt::AlignCenter);
    grid->addWidget(m_hint, 4, 0, 1, 3);
    connect(m_sample, &QPushButton::clicked, this, [this] {
        m_model.targetBackground();
        fillColours();
    });
    return box;
}

QWidget* SetupWindow::buildDisplay()
{
    auto* box = new QGroupBox(QStringLiteral("Upcoming Dances Window (Dance Hall Display)"), this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    // Radio buttons exclude each other among siblings of one parent. The two pairs therefore need
    // separate group boxes; under a single parent, choosing "Complexity" would clear the monitor
    // choice.
    auto* show = new QGroupBox(QStringLiteral("Show"), box);
    auto* showLayout = new QVBoxLayout(show);
    showLayout->setContentsMargins(4, 2, 4, 2);
    m_showCountries = new QRadioButton(QStringLiteral("Countries"), show);
    m_showComplexity = new QRadioButton(QStringLiteral("Complexity"), show);
    showLayout->addWidget(m_showCountries);
    showLayout->addWidget(m_showComplexity);
    auto* type = new QGroupBox(QStringLiteral("Type"), box);
    auto* typeLayout = new QVBoxLayout(type);
    typeLayout->setContentsMargins(4, 2, 4, 2);
    m_screenSaver = new QRadioButton(QStringLiteral("Screen Saver (single monitor)"), type);
    m_secondMonitor = new QRadioButton(QStringLiteral("On 2nd monitor (not screen saver)"), type);
    m_screenSaver->setToolTip(
        QStringLiteral(" Operate 2nd monitor as a screensaver.  Displays after 45 secs of inactivity"));
    m_secondMonitor->setToolTip(
        QStringLiteral(" Dance Hall Display shown on 2nd physical monitor.  Mouse 'focus' is never changed"));
    typeLayout->addWidget(m_screenSaver);
    typeLayout->addWidget(m_secondMonitor);
    grid->addWidget(show, 0, 0);
    grid->addWidget(type, 0, 1);

    m_showDuration = new QCheckBox(QStringLiteral("Show dance duration"), box);
    m_hideClock = new QCheckBox(QStringLiteral("Hide clock"), box);
    m_highContrast = new QCheckBox(QStringLiteral("High contrast"), box);
    m_hideLegend = new QCheckBox(QStringLiteral("Hide legend"), box);
    m_previousCountries = new QCheckBox(QStringLiteral("Countries for previous dances"), box);
    grid->addWidget(m_showDuration, 1, 0);
    grid->addWidget(m_hideClock, 1, 1);
    grid->addWidget(m_highContrast, 2, 0);
    grid->addWidget(m_hideLegend, 2, 1);
    grid->addWidget(m_previousCountries, 3, 0, 1, 2);

    // Ties a button to one setting: a click stores the new state in the model and applies it at
    // once. It uses clicked, which setChecked() does not emit, so fill() can set the buttons
    // without storing anything. The store function is captured by value because the connection
    // outlives this method.
    auto bind = [this](QAbstractButton* button, std::function<void(Settings&, bool)> store) {
        connect(button, &QAbstractButton::clicked, this, [this, button, store] {
            store(m_model.values(), button->isChecked());
            atOnce();
        });
    };
    // Both buttons of a pair write the same setting with opposite sense. The button just clicked
    // is checked, so "Countries" arrives with on = true and stores complexity as false.
    bind(m_showCountries, [](Settings& s, bool on) { s.setDisplayShowsComplexity(!on); });
    bind(m_showComplexity, [](Settings& s, bool on) { s.setDisplayShowsComplexity(on); });
    bind(m_screenSaver, [](Settings& s, bool on) { s.displayScreenSaver = on; });
    bind(m_secondMonitor, [](Settings& s, bool on) { s.displayScreenSaver = !on; });
    bind(m_showDuration, [](Settings& s, bool on) { s.showDuration = on; });
    bind(m_hideClock, [](Settings& s, bool on) { s.hideClock = on; });
    bind(m_highContrast, [](Settings& s, bool on) { s.highContrast = on; });
    bind(m_hideLegend, [](Settings& s, bool on) { s.hideLegend = on; });
    bind(m_previousCountries, [](Settings& s, bool on) { s.showCountriesPlayedEarlier = on; });
    // A second connection on the same signal. Qt calls slots in the order they were connected, so
    // the setting is already stored and applied when the notice appears.
    connect(m_previousCountries, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            showNotice(QStringLiteral("Showing countries for dances previously played hides the 'country picture' to "
                                      "make room.  Uncheck if you want the picture instead."));
    });
    return box;
}

QWidget* SetupWindow::buildButtons()
{
    auto* box = new QWidget(this);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    m_notice = new QFrame(box);
    m_notice->setObjectName(QStringLiteral("setupNotice"));
    m_notice->setStyleSheet(QStringLiteral("#setupNotice { background: #ffffc0; border: 1px solid #808040; }"));
    auto* noticeLayout = new QHBoxLayout(m_notice);
    noticeLayout->setContentsMargins(6, 2, 6, 2);
    m_noticeText = new QLabel(m_notice);
    m_noticeText->setWordWrap(true);
    m_noticeText->setAccessibleName(QStringLiteral("Notice"));
    auto* ok = new QPushButton(QStringLiteral("OK"), m_notice);
    noticeLayout->addWidget(m_noticeText, 1);
    noticeLayout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &SetupWindow::hideNotice);
    // The notice keeps its place when hidden: the buttons do not jump.
    QSizePolicy keep = m_notice->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_notice->setSizePolicy(keep);
    m_notice->hide();
    layout->addWidget(m_notice, 1);

    m_save = new QPushButton(QStringLiteral("&Save these settings"), box);
    m_quit = new QPushButton(QStringLiteral("&Quit Without Saving"), box);
    m_save->setMinimumHeight(32);
    m_quit->setMinimumHeight(32);
    layout->addWidget(m_save);
    layout->addWidget(m_quit);
    connect(m_save, &QPushButton::clicked, this, &SetupWindow::save);
    // hide() sends no close event, so quit() runs once here; the close box reaches it through
    // closeEvent() instead.
    connect(m_quit, &QPushButton::clicked, this, [this] {
        if (quit())
            hide();
    });
    return box;
}

// A worker thread lists the drives and posts the result to the application object, whose thread
// runs the inner function from its event loop. Only that function touches the combo box. It is
// posted to qApp rather than to the window because the window may be destroyed while the drives
// are being listed.
void SetupWindow::fillCdDrives()
{
    // Listing the drives may wait on the hardware: done off the UI thread.
    QPointer<SetupWindow> self(this);
    QThread* thread = QThread::create([self] {
        const QStringList drives = CdTrackSource::drives();
        QMetaObject::invokeMethod(
            qApp,
            [self, drives] {
                // The pointer turns null when the window is destroyed. Testing it here, on the UI
                // thread, means the window cannot disappear between the test and its use.
                if (!self)
                    return;
                const QSignalBlocker block(self->m_cdDrive);
                // Inserting items can change the edit field, so its text, which the user may have
                // typed in the meantime, is saved here and restored after the loop.
                const QString current = self->m_cdDrive->currentText();
                for (const QString& drive : drives) {
                    if (self->m_cdDrive->findText(drive) < 0)
                        self->m_cdDrive->insertItem(self->m_cdDrive->count() - 1, drive);
                }
                self->m_cdDrive->setEditText(current);
            },
            Qt::QueuedConnection);
    });
    // QThread::create() leaves the thread object to its caller; here it deletes itself once
    // finished. The window neither owns it nor waits for it.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    // Runs before the queued result can, since that needs the event loop, so the list already
    // holds this last entry when count() - 1 is worked out.
    m_cdDrive->addItem(QString::fromLatin1(DiscImageItem));
}

int SetupWindow::systemButtonColour() const
{
    const QColor c = QApplication::palette().color(QPalette::Button);
    return Settings::rgb(c.red(), c.green(), c.blue());
}

// A visible window returns before prepareSetup(), which keeps edits in progress from being
// replaced. Otherwise the order matters: the model is replaced first, then the widgets are filled
// from it, and a notice left from the previous opening is hidden before the window shows.
void SetupWindow::open(bool byUser)
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    m_model = m_evening.prepareSetup(byUser, systemButtonColour());
    fill();
    hideNotice();
    // Fits a 1366 x 768 screen; larger screens centre it.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // The available area leaves out space reserved by the desktop, such as a taskbar, and the
        // window is cut down to it if its preferred size is larger.
        const QSize want = sizeHint().boundedTo(free.size());
        resize(want);
        // Half the size is taken off the centre to get the top left corner: in an area of 1366 x
        // 728 at the origin, a 1000 x 600 window goes to 682 - 500 = 182 and 363 - 300 = 63.
        move(free.center() - QPoint(want.width() / 2, want.height() / 2));
    }
    show();
    raise();
    activateWindow();
}

// Copies the whole model into the widgets. Most of them are connected through textEdited or
// clicked, which stay silent here; the flag is for those that also signal programmatic changes,
// such as the CD drive box.
void SetupWindow::fill()
{
    m_filling = true;
    const Settings& v = m_model.values();
    for (int slot = 0; slot < 16; ++slot)
        m_names[static_cast<std::size_t>(slot)]->setText(v.programmerNames[static_cast<std::size_t>(slot)]);
    m_teaserPlay->setText(QString::number(v.teaserPlaySeconds));
    m_teaserHoldOff->setText(QString::number(v.teaserHoldOffSeconds));
    m_cdDrive->setEditText(v.cdDrive);
    m_recordTeaching->setChecked(v.recordTeachingDate);
    m_rememberRepertoire->setChecked(v.rememberedRepertoire != -1);
    m_weeks->setText(QString::number(v.recentlyTaughtWeeks));
    m_tradPopups->setChecked(v.doTradPopups);
    m_pathTooltips->setChecked(v.doPathTooltips);
    m_wheel->setText(v.mouseWheelText);
    m_dragIcon->setIcon(DragIcons::pixmap(v.dragIcon));
    (v.displayShowsComplexity() ? m_showComplexity : m_showCountries)->setChecked(true);
    (v.displayScreenSaver ? m_screenSaver : m_secondMonitor)->setChecked(true);
    m_showDuration->setChecked(v.showDuration);
    m_hideClock->setChecked(v.hideClock);
    m_highContrast->setChecked(v.highContrast);
    m_hideLegend->setChecked(v.hideLegend);
    m_previousCountries->setChecked(v.showCountriesPlayedEarlier);
    for (SetupDatabaseSection* section : m_sections)
        section->fill();
    // Cleared before fillColours(), which raises and clears the same flag itself. Called any
    // earlier, it would end the protection while widgets were still being filled.
    m_filling = false;
    fillColours();
}

// Shows the model's current colour target. The slider values are read in one go before any slider
// moves, because setValue() signals immediately; without the flag the first slider would write to
// the model and start another refresh while the other two still showed the old colour.
void SetupWindow::fillColours()
{
    m_filling = true;
    const SetupModel::Sliders s = m_model.sliders();
    m_sliders[0]->setValue(s.red);
    m_sliders[1]->setValue(s.green);
    m_sliders[2]->setValue(s.blue);
    m_filling = false;
    const int background = m_model.background();
    m_sample->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid #606060; }")
                                .arg(colourName(background), colourName(m_model.sampleBoxTextColour())));
    m_hint->setText(m_model.targetHint());
    for (SetupDatabaseSection* section : m_sections)
        section->paintCaptions();
}

// Common end of a keyboard edit. The typing mark stays set until the window loses activation or is
// hidden; see changeEvent() and hideEvent(). An empty warning sets the mark only and leaves a
// notice already on show alone.
void SetupWindow::typed(const QString& warning)
{
    m_model.setTyping(true);
    if (!warning.isEmpty()) {
        showNotice(warning);
        m_notices.startNoticeTimer();
    }
}

// Applies the edited values to the running evening without saving them. Signals raised during a
// fill are not the user's choices and are dropped.
void SetupWindow::atOnce()
{
    if (m_filling)
        return;
    m_evening.applySetupAtOnce(m_model.values());
}

void SetupWindow::programmerEdited(int slot, const QString& text)
{
    QLineEdit* box = m_names[static_cast<std::size_t>(slot)];
    const SetupChecks::NameInput input = SetupChecks::programmerNameInput(text);
    if (!input.messages.isEmpty()) {
        // The refused characters never reach the name, typed or pasted.
        const int cursor = std::max(0, box->cursorPosition() - static_cast<int>(text.size() - input.accepted.size()));
        box->setText(input.accepted);
        box->setCursorPosition(cursor);
        for (const QString& message : input.messages)
            m_prompts.message(message);
    }
    m_model.values().programmerNames[static_cast<std::size_t>(slot)] = input.accepted;
    typed(SetupLengthWarnings::warning(SetupLengthWarnings::Field::ProgrammerName, input.accepted, box));
}

// Both teaser boxes share this; play selects which setting is written. The box is rewritten only
// when the check changed its text, since setText() would otherwise throw the caret to the end on
// each key. Text that yields no seconds leaves the model at its last value and applies nothing.
void SetupWindow::teaserEdited(QLineEdit* box, bool play)
{
    const SetupChecks::TeaserInput input = SetupChecks::teaserInput(box->text());
    if (input.text != box->text())
        box->setText(input.text);
    typed(QString());
    if (!input.seconds)
        return;
    (play ? m_model.values().teaserPlaySeconds : m_model.values().teaserHoldOffSeconds) = *input.seconds;
    atOnce();
}

// Text equal to the model's is not checked again, so leaving the box and then saving does not
// repeat the work for an amount already accepted. An invalid amount stays in the box for
// correction while the model keeps its earlier one. A valid amount is written back in the form the
// check returned.
void SetupWindow::wheelFinished()
{
    if (m_wheel->text() == m_model.values().mouseWheelText)
        return;
    const SetupChecks::MouseWheelInput input = SetupChecks::mouseWheelInput(m_wheel->text());
    if (!input.message.isEmpty())
        m_prompts.message(input.message);
    if (!input.valid)
        return;
    m_wheel->setText(input.text);
    m_model.values().mouseWheelText = input.text;
}

void SetupWindow::save()
{
    // A wheel amount still being typed counts as typed.
    wheelFinished();
    // A refused save leaves the window open with its edits. The other results hide it, and
    // hideEvent() then ends typing and announces the change. There is no default case, so a result
    // added to the enum would leave the window open until it is handled here.
    switch (m_evening.saveSetup(m_model)) {
    case Evening::SetupSaved::Refused:
        return;
    case Evening::SetupSaved::Hidden:
    case Evening::SetupSaved::Closed:
    case Evening::SetupSaved::FirstSetup:
        hide();
        return;
    }
}

// Asks the evening to drop the edits and returns false if it declines, in which case nothing here
// changes. Otherwise the widgets are refilled from the model as quitSetup() left it. Hiding is
// left to the caller.
bool SetupWindow::quit()
{
    if (!m_evening.quitSetup(m_model))
        return false;
    fill();
    return true;
}

// Starts the timer whose signal the constructor connects to hideNotice(), so a notice goes away by
// itself if OK is not pressed.
void SetupWindow::showNotice(const QString& text)
{
    m_noticeText->setText(text);
    m_notice->show();
    m_notices.startNoticeTimer();
}

// Hiding a hidden box does nothing, so open(), the OK button and the timer can all call this
// without checking.
void SetupWindow::hideNotice()
{
    m_notice->hide();
}

void SetupWindow::closeEvent(QCloseEvent* event)
{
    // The close box drops the edits as "&Quit Without Saving" does.
    if (!quit()) {
        // An ignored close event keeps the window on screen; an accepted one makes Qt hide it,
        // which leads to hideEvent().
        event->ignore();
        return;
    }
    event->accept();
}

void SetupWindow::changeEvent(QEvent* event)
{
    // This event comes both when the window gains activation and when it loses it; only the loss
    // ends typing.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_model.setTyping(false);
    QWidget::changeEvent(event);
}

void SetupWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Q_EMIT openChanged(true);
}

// Reached however the window goes: after a save, a quit or the close box. Qt can also send it when
// the window is minimised, so openChanged(false) does not prove that the edits were saved or
// dropped.
void SetupWindow::hideEvent(QHideEvent* event)
{
    m_model.setTyping(false);
    QWidget::hideEvent(event);
    Q_EMIT openChanged(false);
}
