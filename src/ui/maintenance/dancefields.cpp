/*
 * Builds the value boxes of a dance and carries their text both ways between the user and
 * DanceEditScreen. An edit goes straight to one of the screen's setters, and sync() writes the
 * screen's boxes back into the controls. The combo boxes also signal text set by code, so their
 * handlers stay silent while m_syncing is set; the line boxes use textEdited, which reports only
 * the user's edits. Values travel as plain text and are not parsed or bounded here.
 */
#include "ui/maintenance/dancefields.h"

#include "maintenance/danceeditscreen.h"
#include "platform/clock.h"
#include "ui/accessiblename.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Plain text keeps a caption from being read as markup, and the buddy ties it to the box it
// describes.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setBuddy(buddy);
    return label;
}

// Both ends are included: numbers(1, 12) gives "1" to "12" without leading zeros. If from is
// greater than to, the list is empty.
QStringList numbers(int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list.append(QString::number(n));
    return list;
}

} // namespace

// editableList() and box() run in the initializer list, before the members declared further down
// have their values. They may use the QWidget base and their argument, but not those later
// members.
DanceFields::DanceFields(DanceEditScreen& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_country(editableList(QStringLiteral("Country  ")))
    , m_choreographer(editableList(QStringLiteral("Choreographer / Teacher")))
    , m_year(box(QStringLiteral("Year released")))
    , m_month(editableList(QStringLiteral("Month")))
    , m_day(editableList(QStringLiteral("Day")))
    , m_taughtYear(editableList(QStringLiteral("Year")))
    , m_today(new QPushButton(QStringLiteral("Today"), this))
    , m_speed(box(QStringLiteral("Speed % Adjustment")))
    , m_volume(box(QStringLiteral("Volume Adjustment")))
    , m_duration(new QLabel(QStringLiteral("0:00"), this))
    , m_comment(box(QStringLiteral("Comment:")))
{
    m_today->setToolTip(QStringLiteral(" Set date taught for this dance as today "));
    Accessible::name(m_today, m_today->text());
    m_today->setAutoDefault(false);
    m_duration->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_duration->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000:00")) + 8);
    Accessible::name(m_duration, QStringLiteral("Duration"));
    // Filled once, before any signal is connected, so these calls report nothing to the screen.
    // The year list is left to sync(), as it depends on the clock.
    setItems(m_month, numbers(1, 12));
    setItems(m_day, numbers(1, 31));
    // Overrides the sizing from editableList(): a minimum of 4 characters instead of 14 lets the
    // three boxes and the button share one row.
    for (QComboBox* date : {m_month, m_day, m_taughtYear}) {
        date->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        date->setMinimumContentsLength(4);
    }
    // The widths are measured from sample digits in the current font. They limit the box and not
    // its text, so a longer entry scrolls.
    m_year->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    for (QLineEdit* number : {m_speed, m_volume})
        number->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-00000.0")) + 16);

    // Each caption stands above its box: the column stays narrow enough for
    // the lists beside it to widen.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto captioned = [this, layout](const QString& text, QWidget* box) {
        layout->addWidget(caption(text, box, this));
        layout->addWidget(box);
        layout->addSpacing(4);
    };
    captioned(QStringLiteral("Country  "), m_country);
    captioned(QStringLiteral("Choreographer / Teacher"), m_choreographer);

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(caption(QStringLiteral("Year released"), m_year, this));
    yearRow->addWidget(m_year);
    yearRow->addStretch(1);
    layout->addLayout(yearRow);
    layout->addSpacing(4);

    auto* dates = new QGridLayout;
    dates->setHorizontalSpacing(4);
    dates->setVerticalSpacing(1);
    auto* taught = caption(QStringLiteral("Last Taught:"), m_month, this);
    QFont bold = taught->font();
    bold.setBold(true);
    taught->setFont(bold);
    dates->addWidget(taught, 0, 0, 1, 4);
    dates->addWidget(caption(QStringLiteral("Month"), m_month, this), 1, 0);
    dates->addWidget(caption(QStringLiteral("Day"), m_day, this), 1, 1);
    dates->addWidget(caption(QStringLiteral("Year"), m_taughtYear, this), 1, 2);
    dates->addWidget(m_month, 2, 0);
    dates->addWidget(m_day, 2, 1);
    dates->addWidget(m_taughtYear, 2, 2);
    dates->addWidget(m_today, 2, 3);
    // Column 4 holds no widget and takes the spare width, which keeps the date boxes together on
    // the left.
    dates->setColumnStretch(4, 1);
    layout->addLayout(dates);
    layout->addSpacing(4);

    // The captions and boxes for speed and volume share one widget, so setSpeedVolumeShown() hides
    // them together; m_durationRow does the same for the duration.
    m_speedRow = new QWidget(this);
    auto* speedVolume = new QGridLayout(m_speedRow);
    speedVolume->setContentsMargins(0, 0, 0, 0);
    speedVolume->setVerticalSpacing(1);
    speedVolume->addWidget(caption(QStringLiteral("Speed % Adjustment"), m_speed, m_speedRow), 0, 0);
    speedVolume->addWidget(m_speed, 1, 0);
    speedVolume->addWidget(caption(QStringLiteral("Volume Adjustment"), m_volume, m_speedRow), 0, 1);
    speedVolume->addWidget(m_volume, 1, 1);
    speedVolume->setColumnStretch(2, 1);
    layout->addWidget(m_speedRow);
    layout->addSpacing(4);

    m_durationRow = new QWidget(this);
    auto* duration = new QHBoxLayout(m_durationRow);
    duration->setContentsMargins(0, 0, 0, 0);
    duration->addWidget(caption(QStringLiteral("Duration"), m_duration, m_durationRow));
    duration->addWidget(m_duration);
    duration->addStretch(1);
    layout->addWidget(m_durationRow);
    layout->addSpacing(4);

    captioned(QStringLiteral("Comment:"), m_comment);
    layout->addStretch(1);

    // Typing writes the record at once; choosing an entry is the screen's
    // own gesture (a region entry warns).
    connect(m_country->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_syncing)
            m_screen.setCountryText(text);
    });
    connect(m_country, &QComboBox::activated, this, [this](int index) {
        if (!m_syncing)
            m_screen.chooseCountry(m_country->itemText(index));
    });
    // One signal covers typing and choosing here, but it is also emitted when sync() sets the
    // text, hence the test of m_syncing.
    connect(m_choreographer, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_syncing)
            m_screen.setChoreographerText(text);
    });
    connect(m_year, &QLineEdit::textEdited, this, [this](const QString& text) { m_screen.setYearText(text); });
    for (QComboBox* date : {m_month, m_day, m_taughtYear})
        connect(date, &QComboBox::currentTextChanged, this, [this] { dateEdited(); });
    connect(m_today, &QPushButton::clicked, this, [this] { m_screen.today(); });
    connect(m_speed, &QLineEdit::textEdited, this, [this](const QString& text) { m_screen.setSpeedText(text); });
    connect(m_volume, &QLineEdit::textEdited, this, [this](const QString& text) { m_screen.setVolumeText(text); });
    connect(m_comment, &QLineEdit::textEdited, this, [this](const QString& text) { m_screen.setComment(text); });
}

QComboBox* DanceFields::editableList(const QString& caption)
{
    auto* list = new QComboBox(this);
    list->setEditable(true);
    // By default Qt adds the typed text to the list on Enter. Here the entries come from
    // setItems() instead, so that its comparison sees only the entries it was given.
    list->setInsertPolicy(QComboBox::NoInsert);
    // Typing must not jump to the first entry that begins the same way.
    list->setCompleter(nullptr);
    list->setMaxVisibleItems(20);
    // A long entry widens the popup, not the screen.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(14);
    // Trimming drops the blanks at the end of "Country  " from the accessible name.
    Accessible::name(list, caption.trimmed());
    // The line edit of an editable combo box passes its focus on to the box, so watching the box
    // is enough to see the user leave it.
    list->installEventFilter(this);
    return list;
}

QLineEdit* DanceFields::box(const QString& caption)
{
    auto* edit = new QLineEdit(this);
    Accessible::name(edit, caption);
    return edit;
}

// A change in one date box sends the texts of all three, even half finished: month "3" with no day
// yet goes out as "3", "" and the text of the year box.
void DanceFields::dateEdited()
{
    if (!m_syncing)
        m_screen.setDateBoxes(m_month->currentText(), m_day->currentText(), m_taughtYear->currentText());
}

// Only observes: the event goes on to the box in each case. The date lists carry this filter too,
// but nothing happens when they are left.
bool DanceFields::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving a list tidies its text and adds it to the list.
    if (event->type() == QEvent::FocusOut && !m_syncing) {
        if (watched == m_country)
            m_screen.countryLeft();
        else if (watched == m_choreographer)
            m_screen.choreographerLeft();
    }
    return QWidget::eventFilter(watched, event);
}

void DanceFields::setItems(QComboBox* box, const QStringList& items)
{
    QStringList shown;
    shown.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        shown.append(box->itemText(i));
    // sync() comes through here on each change, so an unchanged list is not rebuilt.
    if (shown == items)
        return;
    // clear() empties the text and addItems() on an empty box selects the first entry. Without
    // putting the text back, a month box that was blank would show "1".
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}

// A text held back because the box has the focus is shown by the first sync() after the focus has
// left.
void DanceFields::showText(QComboBox* box, const QString& text)
{
    // The box being typed in keeps its text (and its caret).
    if (box->hasFocus() || box->currentText() == text)
        return;
    box->setEditText(text);
}

void DanceFields::showText(QLineEdit* box, const QString& text)
{
    // The screen keeps what is typed; a text of its own (a speed put back
    // within its bounds) replaces the typing.
    if (box->text() == text)
        return;
    // setText() puts the caret at the end, so its place is restored, but not beyond the new text.
    // With the caret at 5 in "150.5", a replacement by "100" leaves it at 3; a caret at 1 stays at
    // 1.
    const int caret = box->cursorPosition();
    box->setText(text);
    if (box->hasFocus())
        box->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
}

void DanceFields::sync()
{
    // The guard covers the refilling of the lists as well as the texts, since both make the combo
    // boxes emit signals. The previous value returns when the function is left.
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    const DanceEditScreen::Boxes& b = m_screen.boxes();
    setItems(m_country, m_screen.countries());
    setItems(m_choreographer, m_screen.choreographers());
    // The only entry offered is the current year by the screen's clock, so it follows a change of
    // year; other years have to be typed.
    setItems(m_taughtYear, {QString::number(m_screen.services().clock.today().year())});
    showText(m_country, b.country);
    showText(m_choreographer, b.choreographer);
    showText(m_year, b.yearReleased);
    showText(m_month, b.month);
    showText(m_day, b.day);
    showText(m_taughtYear, b.year);
    showText(m_speed, b.speed);
    showText(m_volume, b.volume);
    showText(m_comment, b.comment);
    m_duration->setText(b.duration);
}

void DanceFields::setSpeedVolumeShown(bool shown)
{
    m_speedRow->setVisible(shown);
}

void DanceFields::setDurationShown(bool shown)
{
    m_durationRow->setVisible(shown);
}
