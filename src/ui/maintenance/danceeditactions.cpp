/*
 * Builds the update part and the adding part once, in the constructor, and switches between them
 * by visibility. Clicks on the action buttons go to DanceEditScreen, its DanceUpdate or its
 * DanceAdding, and the handlers do not refresh the widgets themselves: the display follows when
 * sync() is called. That method reads the screen's mode, shows the matching part and passes on to
 * syncUpdate() or syncAdding(), so it has to run after each change of state that should be
 * visible. Both parts share m_close, whose caption depends on the mode.
 */
#include "ui/maintenance/danceeditactions.h"

#include "maintenance/danceadding.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/danceupdate.h"
#include "ui/accessiblename.h"
#include "ui/helptextwindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used twice: broken in two as the button's caption, and whole as its accessible name. It ends in
// a blank, which is why twoLines() trims before it looks for the middle.
const QString RenameCaption =
    QStringLiteral("&Change filename of music file or move it to another directory. Also updates the database ");

// A long caption breaks at the blank nearest its middle; the accessible name keeps it whole.
QString twoLines(const QString& caption)
{
    // The rename caption trims to 89 characters, so the middle is index 44. That is itself a
    // blank, and the line breaks between "to" and "another".
    const qsizetype middle = caption.trimmed().size() / 2;
    const qsizetype before = caption.lastIndexOf(u' ', middle);
    const qsizetype after = caption.indexOf(u' ', middle);
    // The blank before the middle wins a tie; the later one is taken only when strictly nearer, or
    // when there is none before.
    qsizetype at = before;
    if (at < 0 || (after >= 0 && after - middle < middle - before))
        at = after;
    // -1 means there is no blank at all, and a break at 0 would leave an empty first line; both
    // keep the caption as it is.
    if (at <= 0)
        return caption;
    QString text = caption;
    text[at] = u'\n';
    return text;
}

QPushButton* button(const QString& caption, const QColor& colour, QWidget* parent, bool bold = false)
{
    auto* b = new QPushButton(caption, parent);
    // Inside a dialog, push buttons are auto-default unless told otherwise, and Enter pressed in
    // another field could then trigger one of these actions.
    b->setAutoDefault(false);
    // The fixed black text would also apply to disabled buttons, so they need the grey rule at the
    // end to look disabled.
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid #707070; "
                                    "border-radius: 3px; padding: 5px 10px; %2 }"
                                    "QPushButton:hover { border: 1px solid #202020; }"
                                    "QPushButton:focus { border: 2px solid black; }"
                                    "QPushButton:disabled { color: #707070; }")
                         .arg(colour.name(), bold ? QStringLiteral("font-weight: bold;") : QString()));
    Accessible::name(b, caption);
    return b;
}

// The narrow vertical label beside a pair of move buttons.
QLabel* verticalMark(const QString& spaced, QWidget* parent)
{
    QString letters = spaced;
    letters.remove(u' ');
    // One letter goes on each row, so "D A T A B A S E" gives eight rows. SkipEmptyParts drops the
    // empty pieces that this kind of split yields at both ends, which would add blank rows.
    auto* label = new QLabel(letters.split(QString(), Qt::SkipEmptyParts).join(u'\n'), parent);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.8);
    font.setBold(true);
    label->setFont(font);
    label->setAccessibleName(spaced);
    return label;
}

// Both pairs of arrows use these two colours, so a direction looks the same whether it moves
// through the table or the selected dances.
const QColor Previous(160, 160, 255);
const QColor Next(255, 255, 0);

} // namespace

DanceEditActions::DanceEditActions(DanceEditScreen& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
{
    m_listen = button(QStringLiteral("&Listen"), QColor(153, 255, 153), this, true);
    m_stop = button(QStringLiteral("Sto&p"), QColor(255, 153, 153), this, true);
    // Listen and Stop share one place in the layout; sync() shows at most one of them.
    m_stop->hide();
    for (QPushButton* b : {m_listen, m_stop})
        b->setMinimumSize(b->sizeHint().width() + 24, b->sizeHint().height() * 2);
    m_close = button(QStringLiteral("&Save and Close Window"), QColor(255, 111, 111), this, true);
    m_close->setMinimumHeight(m_close->sizeHint().height() * 2);
    // The parent owns the help window, but as a dialog it stays a window of its own and is
    // therefore not added to the layout.
    m_helpWindow = new HelpTextWindow(this);

    auto* listen = new QVBoxLayout;
    listen->addWidget(m_listen);
    listen->addWidget(m_stop);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(listen);
    layout->addWidget(buildUpdatePart(), 1);
    layout->addWidget(buildAddingPart(), 1);
    layout->addWidget(m_close, 0, Qt::AlignBottom);

    connect(m_listen, &QPushButton::clicked, this, [this] { m_screen.update().listen(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { m_screen.update().stop(); });
    connect(m_close, &QPushButton::clicked, this, [this] { m_screen.closeButton(); });
}

QWidget* DanceEditActions::buildUpdatePart()
{
    m_updatePart = new QWidget(this);
    m_rename = button(twoLines(RenameCaption), QColor(128, 255, 255), m_updatePart);
    // button() has just set the caption with its line break as the name; this replaces it with the
    // unbroken one.
    Accessible::name(m_rename, RenameCaption);
    m_remove = button(QStringLiteral("&Remove dance named at top"), QColor(255, 224, 192), m_updatePart);
    m_undo = button(QStringLiteral("&Undo current edits to this dance"), QColor(192, 160, 170), m_updatePart);

    m_tablePrevious = button(QStringLiteral("\u25B2"), Previous, m_updatePart);
    m_tableNext = button(QStringLiteral("\u25BC"), Next, m_updatePart);
    m_foundPrevious = button(QStringLiteral("\u25B2"), Previous, m_updatePart);
    m_foundNext = button(QStringLiteral("\u25BC"), Next, m_updatePart);
    // An arrow character tells a screen reader user nothing about which list it moves through, so
    // these names replace the ones button() set.
    m_tablePrevious->setAccessibleName(QStringLiteral("Previous dance of the database"));
    m_tableNext->setAccessibleName(QStringLiteral("Next dance of the database"));
    m_foundPrevious->setAccessibleName(QStringLiteral("Previous selected dance"));
    m_foundNext->setAccessibleName(QStringLiteral("Next selected dance"));
    // The table buttons name the keys that move through the table here.
    m_tablePrevious->setToolTip(QStringLiteral(" Navigate thru entire database.  Shortcut: Ctrl-uparrow "));
    // The keys are only mentioned in these texts; this class binds no shortcut for them.
    m_tableNext->setToolTip(QStringLiteral(" Navigate thru entire database.  Shortcut: Ctrl-downarrow "));
    m_foundPrevious->setToolTip(QStringLiteral(" Navigate thru selected dances.  Shortcut: PageUp "));
    m_foundNext->setToolTip(QStringLiteral(" Navigate thru selected dances.  Shortcut: PageDown "));
    m_databaseMark = verticalMark(QStringLiteral("D A T A B A S E"), m_updatePart);
    m_selectedMark = verticalMark(QStringLiteral("S E L E C T E D"), m_updatePart);

    auto* edits = new QGridLayout;
    edits->setSpacing(6);
    edits->addWidget(m_rename, 0, 0, 1, 2);
    edits->addWidget(m_remove, 1, 0);
    edits->addWidget(m_undo, 1, 1);

    auto* moves = new QGridLayout;
    moves->setHorizontalSpacing(3);
    moves->setVerticalSpacing(4);
    // Each mark spans both rows and so stands beside its own up and down arrows.
    moves->addWidget(m_databaseMark, 0, 0, 2, 1);
    moves->addWidget(m_tablePrevious, 0, 1);
    moves->addWidget(m_tableNext, 1, 1);
    moves->addWidget(m_selectedMark, 0, 2, 2, 1);
    moves->addWidget(m_foundPrevious, 0, 3);
    moves->addWidget(m_foundNext, 1, 3);
    for (QPushButton* arrow : {m_tablePrevious, m_tableNext, m_foundPrevious, m_foundNext})
        arrow->setMinimumSize(44, 44);

    auto* layout = new QHBoxLayout(m_updatePart);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(edits, 1);
    layout->addSpacing(10);
    layout->addLayout(moves);

    // The lambdas refer to the DanceUpdate object itself, not to this local name, so they stay
    // valid after the method returns for as long as the screen keeps that object.
    DanceUpdate& update = m_screen.update();
    connect(m_rename, &QPushButton::clicked, this, [&update] { update.renameOrMove(); });
    connect(m_remove, &QPushButton::clicked, this, [&update] { update.remove(); });
    connect(m_undo, &QPushButton::clicked, this, [&update] { update.undo(); });
    connect(m_tablePrevious, &QPushButton::clicked, this, [&update] { update.previousInTable(); });
    connect(m_tableNext, &QPushButton::clicked, this, [&update] { update.nextInTable(); });
    connect(m_foundPrevious, &QPushButton::clicked, this, [&update] { update.previousFound(); });
    connect(m_foundNext, &QPushButton::clicked, this, [&update] { update.nextFound(); });
    return m_updatePart;
}

QWidget* DanceEditActions::buildAddingPart()
{
    m_addingPart = new QWidget(this);
    m_prompt = new QLabel(m_addingPart);
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_prompt->setWordWrap(true);
    // Plain text shows the prompt as it stands, even if it contains characters that would
    // otherwise be read as markup.
    m_prompt->setTextFormat(Qt::PlainText);
    QFont promptFont = m_prompt->font();
    promptFont.setPointSizeF(promptFont.pointSizeF() * 1.15);
    promptFont.setBold(true);
    m_prompt->setFont(promptFont);
    m_hint = new QLabel(m_addingPart);
    m_hint->setObjectName(QStringLiteral("hintBox"));
    m_hint->setWordWrap(true);
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setMargin(6);
    // Without auto-fill, the background colour that syncAdding() puts in the palette would not be
    // painted.
    m_hint->setAutoFillBackground(true);
    m_help = button(QStringLiteral("?"), QColor(240, 240, 240), m_addingPart, true);
    m_help->setAccessibleName(QStringLiteral("?"));
    m_subfolders = new QCheckBox(QStringLiteral("Include &Subfolders"), m_addingPart);
    Accessible::name(m_subfolders, m_subfolders->text());
    m_retain = new QCheckBox(QStringLiteral("Retain &Exact Duplicates"), m_addingPart);
    Accessible::name(m_retain, m_retain->text());
    m_progress = new QProgressBar(m_addingPart);
    m_progress->setObjectName(QStringLiteral("runProgress"));
    // QProgressBar replaces %v with its value and %m with its maximum, so the third file of twenty
    // reads "3 of 20 files".
    m_progress->setFormat(QStringLiteral("%v of %m files"));
    m_progress->setAccessibleName(QStringLiteral("Files done"));
    m_cancel = button(QStringLiteral("Cancel"), QColor(240, 240, 240), m_addingPart);
    m_add = button(QStringLiteral("&Add Selected Dance"), QColor(255, 255, 160), m_addingPart, true);
    m_add->setMinimumHeight(m_add->sizeHint().height() * 2);

    auto* boxes = new QVBoxLayout;
    boxes->addWidget(m_subfolders);
    boxes->addWidget(m_retain);
    boxes->addStretch(1);
    auto* hint = new QHBoxLayout;
    hint->addWidget(m_hint, 1);
    hint->addWidget(m_help, 0, Qt::AlignTop);
    hint->addLayout(boxes);
    auto* layout = new QVBoxLayout(m_addingPart);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_prompt);
    layout->addLayout(hint, 1);
    auto* add = new QHBoxLayout;
    add->addWidget(m_progress, 1);
    add->addWidget(m_cancel);
    add->addWidget(m_add, 2);
    layout->addLayout(add);

    DanceAdding& adding = m_screen.adding();
    connect(m_add, &QPushButton::clicked, this, [&adding] { adding.addButton(); });
    connect(m_cancel, &QPushButton::clicked, this, [&adding] { adding.cancelRun(); });
    // clicked comes from a user's tick and not from setChecked(), so syncAdding() can set both
    // boxes without calling back into DanceAdding.
    connect(m_subfolders, &QCheckBox::clicked, this, [&adding](bool on) { adding.setIncludeSubfolders(on); });
    connect(m_retain, &QCheckBox::clicked, this, [&adding](bool on) { adding.setRetainExactDuplicates(on); });
    connect(m_help, &QPushButton::clicked, this, [this] { m_helpWindow->showText(DanceAdding::helpText()); });
    return m_addingPart;
}

void DanceEditActions::sync()
{
    const DanceEditScreen::Mode mode = m_screen.mode();
    const bool update = mode == DanceEditScreen::Mode::Update;
    // Listening is asked about only in update mode. Update therefore shows either Stop or Listen,
    // SingleAdd shows Listen, and the remaining modes show neither.
    const bool listening = update && m_screen.update().listening();
    m_listen->setVisible((update || mode == DanceEditScreen::Mode::SingleAdd) && !listening);
    m_stop->setVisible(listening);
    m_updatePart->setVisible(update);
    m_addingPart->setVisible(!update && mode != DanceEditScreen::Mode::Closed);
    const QString close = update ? QStringLiteral("&Save and Close Window") : QStringLiteral("&Quit");
    // Caption and accessible name change together, and only on a real difference, so repeated
    // calls leave an unchanged button alone.
    if (m_close->text() != close) {
        m_close->setText(close);
        Accessible::name(m_close, close);
    }
    if (update)
        syncUpdate();
    else if (mode != DanceEditScreen::Mode::Closed)
        syncAdding();
}

// Both buttons take the screen's current name tooltip at each sync in update mode. When the mode
// changes, the old text simply stays on the hidden buttons.
void DanceEditActions::syncUpdate()
{
    const QString file = m_screen.boxes().nameTooltip;
    m_rename->setToolTip(file);
    m_remove->setToolTip(file);
}

void DanceEditActions::syncAdding()
{
    const DanceEditScreen::Mode mode = m_screen.mode();
    const DanceAdding& adding = m_screen.adding();
    const bool single = mode == DanceEditScreen::Mode::SingleAdd;
    const bool group = mode == DanceEditScreen::Mode::GroupAdd;

    m_prompt->setText(m_screen.prompt());
    // An empty prompt is hidden so that its row takes no space above the hint.
    m_prompt->setVisible(!m_screen.prompt().isEmpty());
    // "DONE!" stands out in red on yellow.
    m_prompt->setStyleSheet(m_screen.promptDone() ? QStringLiteral("QLabel { color: red; background: yellow; }")
                                                  : QString());

    // Adding a single dance does without the hint, its "?" and the retain box; the subfolders box
    // further down is for GroupAdd alone.
    m_hint->setVisible(!single);
    m_help->setVisible(!single);
    m_hint->setText(adding.hintText());
    // The hint's colour and size are the adding mode's ("Include &Subfolders" changes them).
    QPalette palette = m_hint->palette();
    // The number is read with red in the high colour byte, so 0xFFFF00 gives yellow. fromRgb()
    // ignores the alpha byte and the colour is opaque.
    palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(adding.hintBackground())));
    palette.setColor(QPalette::WindowText, Qt::black);
    m_hint->setPalette(palette);
    // Starts from this widget's font and not from the label's, so a size set by an earlier sync
    // does not linger when hintPointSize() is 0 or less.
    QFont hintFont = font();
    if (adding.hintPointSize() > 0)
        hintFont.setPointSizeF(adding.hintPointSize());
    m_hint->setFont(hintFont);

    m_subfolders->setVisible(group);
    m_retain->setVisible(!single);
    {
        // setChecked() emits toggled when the state changes; the blockers keep that from any
        // listener, and the braces end them as soon as both ticks are set.
        const QSignalBlocker quietSubfolders(m_subfolders);
        const QSignalBlocker quietRetain(m_retain);
        m_subfolders->setChecked(adding.includeSubfolders());
        m_retain->setChecked(adding.retainExactDuplicates());
    }
    const QString add = adding.addButtonCaption();
    if (m_add->text() != add) {
        m_add->setText(add);
        Accessible::name(m_add, add);
    }
    // While a run goes on, only its own progress moves; Cancel stops it after the current file.
    const bool running = adding.running();
    // m_close is in the list, so Quit cannot be pressed during a run. The same loop enables the
    // controls again, which takes one more sync once the run has ended.
    for (QWidget* control : std::initializer_list<QWidget*>{m_add, m_subfolders, m_retain, m_close, m_help})
        control->setEnabled(!running);
    m_progress->setVisible(running);
    m_cancel->setVisible(running);
    if (running) {
        // A range of 0 to 0 would turn the bar into a busy indicator, so an unknown or empty total
        // counts as 1. The maximum is set first because the next line limits the value to it:
        // QProgressBar ignores a value beyond its range, so 12 done of 10 is passed as 10.
        m_progress->setMaximum(std::max(1, adding.filesTotal()));
        m_progress->setValue(std::min(adding.filesDone(), m_progress->maximum()));
    }
}
