/*
 * Builds the tone dialog and ties it in both directions to a ToneControl model, which holds the
 * band values, the preset buttons' names and the current preset name. Gestures go to the model as
 * calls, and the model's signals come back to showValue(), showButtons() and showPresetName(),
 * which copy its state into the widgets. The constructor fills the widgets once; showAndRefill()
 * has the model refill the buttons each time it opens the window.
 */
#include "ui/playback/tonecontrolwindow.h"

#include "ui/accessiblename.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Indexed by the model's band number, so the order must match the model's. The lower-case form
// also becomes the slider's object name.
const char* const BandCaptions[ToneControl::BandCount] = {"Bass", "Midrange", "Treble", "Reverb"};

QPushButton* button(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Enter in the name box must not press whichever button happens to be the
    // dialog's default; the name box saves on Enter itself.
    b->setAutoDefault(false);
    Accessible::name(b, caption);
    return b;
}

// A preset name is shown as a caption: a stray "&" in a file name is text.
QString captionOf(const QString& name)
{
    // Qt takes a single "&" in a button text as a shortcut mark, so "Waltz & Tango" becomes "Waltz
    // && Tango" and is drawn with one "&".
    QString caption = name;
    return caption.replace(u'&', QStringLiteral("&&"));
}

} // namespace

ToneControlWindow::ToneControlWindow(ToneControl& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
{
    setWindowTitle(QStringLiteral("Tone Control"));
    setObjectName(QStringLiteral("toneControl"));

    // Sliders: 20 at the left end, 0 at the right end, as the hall's users know them.
    auto* sliders = new QGridLayout;
    sliders->setColumnStretch(1, 1);
    const int sliderWidth = fontMetrics().averageCharWidth() * 36;
    // Moving a slider to the right raises its band's gain or the reverb's mix.
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("Less"), this));
    ends->addStretch(1);
    ends->addWidget(new QLabel(QStringLiteral("More"), this));
    sliders->addLayout(ends, 0, 1);
    for (int band = 0; band < ToneControl::BandCount; ++band) {
        const QString caption = QString::fromLatin1(BandCaptions[band]);
        auto* label = new QLabel(caption, this);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(caption.toLower());
        // The range comes before the value, because a slider forces its value into the range it
        // has at that moment.
        slider->setRange(ToneControl::MinValue, ToneControl::MaxValue);
        slider->setInvertedAppearance(true);
        slider->setSingleStep(1);
        slider->setPageStep(5);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(5);
        slider->setMinimumWidth(sliderWidth);
        // Set before valueChanged is connected, so this first fill is not sent back to the model
        // as a user's change.
        slider->setValue(m_model.value(band));
        Accessible::name(slider, caption);
        label->setBuddy(slider);
        // Row 0 holds "Less" and "More", so band 0 starts in row 1.
        sliders->addWidget(label, band + 1, 0);
        sliders->addWidget(slider, band + 1, 1);
        m_sliders[static_cast<size_t>(band)] = slider;
        // A model change also reaches the slider through showValue(). QSlider emits nothing when
        // given the value it already has, so the round trip ends there.
        connect(slider, &QSlider::valueChanged, this, [this, band](int value) { m_model.setValue(band, value); });
    }
    auto* reset = button(QStringLiteral("&Reset"), this);
    connect(reset, &QPushButton::clicked, this, [this] { m_model.reset(); });
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    resetRow->addWidget(reset);

    auto* presets = new QGroupBox(QStringLiteral("Presets"), this);
    auto* buttons = new QGridLayout;
    auto* star = new QLabel(QStringLiteral("*"), presets);
    star->setToolTip(QStringLiteral("Loaded at player start"));
    buttons->addWidget(star, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    constexpr int Columns = 3;
    for (int i = 0; i < ToneControl::ButtonCount; ++i) {
        // Created blank; showButtons() at the end of the constructor gives it its text and enabled
        // state.
        auto* b = button(QString(), presets);
        b->setObjectName(QStringLiteral("preset%1").arg(i + 1));
        b->setMinimumWidth(fontMetrics().averageCharWidth() * 16);
        // Column 0 is kept for the star beside the first button. With three columns, i = 4 lands
        // in row 1, column 2.
        buttons->addWidget(b, i / Columns, 1 + i % Columns);
        m_presetButtons[static_cast<size_t>(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { m_model.pressButton(i); });
    }

    m_nameBox = new QLineEdit(presets);
    m_nameBox->setObjectName(QStringLiteral("presetName"));
    Accessible::name(m_nameBox, QStringLiteral("Preset name"));
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), presets);
    nameLabel->setBuddy(m_nameBox);
    // textEdited reports only the user's typing, not setText(), so showPresetName() does not write
    // the name back to the model.
    connect(m_nameBox, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.setPresetName(text); });
    auto* save = button(QStringLiteral("&Save Preset"), presets);
    auto* remove = button(QStringLiteral("&Delete Preset"), presets);
    // No name is passed: the model already has it from each edit of the name box.
    connect(save, &QPushButton::clicked, this, [this] { m_model.savePreset(); });
    connect(m_nameBox, &QLineEdit::returnPressed, this, [this] { m_model.savePreset(); });
    connect(remove, &QPushButton::clicked, this, [this] { m_model.deletePreset(); });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_nameBox, 1);
    nameRow->addWidget(save);
    nameRow->addWidget(remove);

    auto* help = new QVBoxLayout;
    help->setSpacing(0);
    for (const char* line :
         {"* Preset #1 is always loaded at player start.", "Use a ~ (tilde character) as the first letter",
          "of the preset name to insure that it is first."}) {
        auto* label = new QLabel(QString::fromLatin1(line), presets);
        help->addWidget(label);
    }

    auto* presetLayout = new QVBoxLayout(presets);
    presetLayout->addLayout(buttons);
    presetLayout->addLayout(nameRow);
    presetLayout->addSpacing(fontMetrics().height() / 2);
    presetLayout->addLayout(help);

    auto* done = button(QStringLiteral("&Done"), this);
    // Hiding keeps the widgets and their connections, so showAndRefill() can bring the same window
    // back.
    connect(done, &QPushButton::clicked, this, &QWidget::hide);
    auto* doneRow = new QHBoxLayout;
    doneRow->addStretch(1);
    doneRow->addWidget(done);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sliders);
    layout->addLayout(resetRow);
    layout->addWidget(presets);
    layout->addLayout(doneRow);
    // Keeps the dialog from being made smaller than its contents need, while it can still grow.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    // Connected only after all the widgets exist, since these slots use the sliders, the preset
    // buttons and the name box without a null check.
    connect(&m_model, &ToneControl::valueChanged, this, &ToneControlWindow::showValue);
    connect(&m_model, &ToneControl::buttonsChanged, this, &ToneControlWindow::showButtons);
    connect(&m_model, &ToneControl::presetNameChanged, this, &ToneControlWindow::showPresetName);
    // The sliders got their values in the loop above; the buttons and the name box are filled
    // here.
    showButtons();
    showPresetName();
}

void ToneControlWindow::showAndRefill()
{
    // Refilling comes before show(), and the last two calls bring forward a window that is already
    // open behind others.
    m_model.refillButtons();
    show();
    raise();
    activateWindow();
}

void ToneControlWindow::showValue(int band)
{
    // A band outside the slider array is ignored.
    if (band >= 0 && band < ToneControl::BandCount)
        m_sliders[static_cast<size_t>(band)]->setValue(m_model.value(band));
}

void ToneControlWindow::showButtons()
{
    // The index here is the one the click handler passes to pressButton(), so the name shown and
    // the preset pressed share a slot.
    for (int i = 0; i < ToneControl::ButtonCount; ++i) {
        const QString& name = m_model.buttons()[i];
        QPushButton* b = m_presetButtons[static_cast<size_t>(i)];
        b->setText(captionOf(name));
        // The accessible name takes the plain name, without the doubled "&" of the caption.
        b->setAccessibleName(name);
        // A blank button has nothing to load.
        b->setEnabled(!name.trimmed().isEmpty());
    }
}

void ToneControlWindow::showPresetName()
{
    // setText() moves the cursor to the end. Skipping it for equal text lets the user type in the
    // middle of a name while each edit is echoed by the model.
    if (m_nameBox->text() != m_model.presetName())
        m_nameBox->setText(m_model.presetName());
}
