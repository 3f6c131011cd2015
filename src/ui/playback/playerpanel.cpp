/*
 * Builds the player's panel and keeps it in step with the sequencer, the tempo and volume model
 * and the pause box. Clicks, keys, slider moves and drops are passed on to those objects; their
 * signals come back to showState, showTempo and showVolume, which write the widgets. A progress
 * display can cover part of the state for a while: showProgress puts it on, showState renews it
 * after each update, and endProgress redraws the last state kept in m_state. The entry buttons
 * only emit signals of the panel.
 */
#include "ui/playback/playerpanel.h"

#include "playback/pausebox.h"
#include "playback/sequencer.h"
#include "playback/tempovolume.h"
#include "ui/accessiblename.h"
#include "ui/playback/playedearlierview.h"
#include "ui/playback/playerprogressbar.h"
#include "ui/playback/statuslamp.h"
#include "ui/queue/queuedragmime.h"
#include "ui/selector/selectorrowsview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The result is relative to the base, so a factor of 1.6 turns 10 points into 16. Weight is set in
// both directions: a bold base comes back plain unless bold is passed.
QFont scaled(const QFont& base, double factor, bool bold = false)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

QPushButton* button(const QString& caption, QWidget* parent, const QString& tip = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    // A click leaves the focus where the programmer was typing.
    b->setFocusPolicy(Qt::TabFocus);
    Accessible::name(b, caption);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// A label whose text changes: the accessible name stays fixed so a screen
// reader (and the whole-program tests) can find it.
QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAccessibleName(name);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The name is fixed; screen readers read the value as the description.
    label->setProperty("playerValue", true);
    return label;
}

QLabel* hint(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(scaled(parent->font(), 0.8));
    // The colour comes from a palette role, so the hint stays dimmer than normal text under
    // whatever palette is in use.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// The clock face of the delayed start.
QIcon clockIcon(int side, const QColor& ink)
{
    // The pixmap has twice the side in pixels and a pixel ratio of 2, so drawing uses coordinates
    // from 0 to side and stays sharp on dense screens. For a side of 20 it is 40 by 40 pixels,
    // with the face running from 1.5 to 18.5.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF face(1.5, 1.5, side - 3, side - 3);
    p.setPen(QPen(ink, 1.6));
    p.setBrush(QColor(0xff, 0xfb, 0xe8));
    p.drawEllipse(face);
    const QPointF c = face.center();
    // The long hand points up and the short one to the right, which reads three o'clock. For a
    // side of 20 they are 6.4 and 4.8 long, inside a face of radius 8.5.
    p.drawLine(c, c + QPointF(0, -side * 0.32));
    p.drawLine(c, c + QPointF(side * 0.24, 0));
    return QIcon(pixmap);
}

} // namespace

// The build methods run first because the connections and the first show calls use the widgets
// they create. The sequencer, tempo and pause objects are held by reference, and the list view
// holds playedEarlier the same way, so all four must outlive the panel.
PlayerPanel::PlayerPanel(Sequencer& sequencer, TempoVolume& tempoVolume, PauseBox& pauseBox,
                         PlayedEarlier& playedEarlier, QWidget* parent)
    : QWidget(parent)
    , m_sequencer(sequencer)
    , m_tempoVolume(tempoVolume)
    , m_pauseBox(pauseBox)
{
    setObjectName(QStringLiteral("playerPanel"));
    setAccessibleName(QStringLiteral("Player"));

    // Two columns side by side keep the panel low, so the Selector's rows
    // and the Program below it keep their height: what plays and the
    // player's buttons on the left, the sliders and the entry buttons on the
    // right.
    auto* playing = new QVBoxLayout;
    playing->setSpacing(4);
    playing->addWidget(buildNowPlaying());
    playing->addWidget(buildButtons());
    playing->addWidget(buildProgress());
    playing->addStretch(1);
    auto* adjusting = new QVBoxLayout;
    adjusting->setSpacing(4);
    adjusting->addWidget(buildTempoVolume());
    adjusting->addWidget(buildEntryButtons());
    // buildProgress creates m_dates, so it has to run before this line.
    adjusting->addWidget(m_dates);
    adjusting->addStretch(1);
    auto* controls = new QHBoxLayout;
    controls->setSpacing(10);
    // The stretch factors share the width 3 to 2: 500 pixels without the spacing give 300 and 200,
    // unless a column's minimum width needs more.
    controls->addLayout(playing, 3);
    controls->addLayout(adjusting, 2);

    m_playedEarlier = new PlayedEarlierView(playedEarlier, this);
    m_playedEarlier->setFixedWidth(fontMetrics().averageCharWidth() * 23);
    m_playedEarlier->setMaximumHeight(fontMetrics().height() * 11);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(controls, 1);
    layout->addWidget(m_playedEarlier);

    connect(&m_sequencer, &Sequencer::stateChanged, this, [this] { showState(m_sequencer.state()); });
    connect(&m_sequencer, &Sequencer::searchFocusRequested, this, &PlayerPanel::focusSearchBoxRequested);
    connect(&m_tempoVolume, &TempoVolume::focusSearchBoxRequested, this, &PlayerPanel::focusSearchBoxRequested);
    connect(&m_pauseBox, &PauseBox::focusSearchBoxRequested, this, &PlayerPanel::focusSearchBoxRequested);
    // Both tempo signals end in showTempo, which writes the slider and the label together, so it
    // does not matter which of them arrives first.
    connect(&m_tempoVolume, &TempoVolume::tempoChanged, this, &PlayerPanel::showTempo);
    connect(&m_tempoVolume, &TempoVolume::tempoLabelChanged, this, &PlayerPanel::showTempo);
    connect(&m_tempoVolume, &TempoVolume::volumeChanged, this, &PlayerPanel::showVolume);
    connect(&m_pauseBox, &PauseBox::textChanged, this, [this](const QString& text) {
        // Typing goes to the pause box and can come back here as the same text. setText would move
        // the cursor to the end and clear the undo history in the middle of typing, so equal text
        // is left alone.
        if (m_pauseEdit->text() != text)
            m_pauseEdit->setText(text);
    });
    // The length goes straight from the pause box to the sequencer; the panel keeps no copy of it.
    connect(&m_pauseBox, &PauseBox::pauseLengthChanged, &m_sequencer, &Sequencer::applyPauseLength);

    // Connecting delivers no current values, so they are fetched once here. The showState call
    // also fills m_state, which endProgress later draws from, and makes describeValues collect its
    // labels now that they exist.
    showTempo();
    showVolume();
    m_pauseEdit->setText(m_pauseBox.text());
    showState(m_sequencer.state());
}

QWidget* PlayerPanel::buildNowPlaying()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("nowPlayingFrame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    // setDropHighlight writes these same two colours back when a drag ends, so a change here has
    // to be made there too.
    palette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    palette.setColor(QPalette::WindowText, QColor(0xf4, 0xf1, 0xe8));
    frame->setPalette(palette);
    // A dance dropped here plays at once.
    frame->setAcceptDrops(true);
    // The labels inside the frame do not accept drops themselves, so a drag over any of them is
    // delivered to the frame and reaches eventFilter.
    frame->installEventFilter(this);
    m_nowPlayingFrame = frame;

    m_caption = valueLabel(QStringLiteral("Now playing caption"), frame);
    m_caption->setFont(scaled(font(), 0.95));
    m_nowPlaying = valueLabel(QStringLiteral("Now playing"), frame);
    m_nowPlaying->setObjectName(QStringLiteral("nowPlayingLine"));
    m_nowPlaying->setFont(scaled(font(), 1.6, true));
    // A long name is cut at the frame's edge rather than widening the panel.
    m_nowPlaying->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One row of the larger font stays reserved, so an empty name does not let the line below move
    // up.
    m_nowPlaying->setMinimumHeight(QFontMetrics(m_nowPlaying->font()).height());
    m_fromLine = valueLabel(QStringLiteral("From"), frame);
    m_fromLine->setFont(scaled(font(), 1.05));
    m_fromLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_stopped = new QLabel(QStringLiteral("Stopped"), frame);
    m_stopped->setObjectName(QStringLiteral("stoppedLabel"));
    m_stopped->setFont(scaled(font(), 1.05, true));
    m_stopped->setStyleSheet(
        QStringLiteral("color: #ffffff; background: #c62828; border-radius: 3px; padding: 1px 6px;"));
    m_teaserInProgress = new QLabel(QStringLiteral("Teaser in Progress"), frame);
    m_teaserInProgress->setFont(scaled(font(), 1.05, true));
    m_teaserInProgress->setStyleSheet(
        QStringLiteral("color: #1f1f1f; background: #ffd54f; border-radius: 3px; padding: 1px 6px;"));

    // The caption's row is as tall as a badge, so showing one never moves the line.
    m_caption->setMinimumHeight(std::max(m_stopped->sizeHint().height(), m_teaserInProgress->sizeHint().height()));
    auto* top = new QHBoxLayout;
    top->addWidget(m_caption);
    top->addSpacing(8);
    top->addWidget(m_teaserInProgress);
    top->addWidget(m_stopped);
    top->addStretch(1);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addLayout(top);
    lines->addWidget(m_nowPlaying);
    lines->addWidget(m_fromLine);

    auto* clockGrid = new QGridLayout;
    clockGrid->setHorizontalSpacing(4);
    clockGrid->setVerticalSpacing(0);
    auto* currentCaption = new QLabel(QStringLiteral("Current Time:"), frame);
    auto* finishCaption = new QLabel(QStringLiteral("Program Finish:"), frame);
    m_clock = valueLabel(QStringLiteral("Current Time"), frame);
    m_clock->setFont(scaled(font(), 1.15, true));
    m_clockAmPm = valueLabel(QStringLiteral("Current Time AM/PM"), frame);
    m_finish = valueLabel(QStringLiteral("Program Finish"), frame);
    m_finish->setFont(scaled(font(), 1.15, true));
    m_finishAmPm = valueLabel(QStringLiteral("Program Finish AM/PM"), frame);
    clockGrid->addWidget(currentCaption, 0, 0, Qt::AlignRight);
    clockGrid->addWidget(m_clock, 0, 1, Qt::AlignRight);
    clockGrid->addWidget(m_clockAmPm, 0, 2);
    clockGrid->addWidget(finishCaption, 1, 0, Qt::AlignRight);
    clockGrid->addWidget(m_finish, 1, 1, Qt::AlignRight);
    clockGrid->addWidget(m_finishAmPm, 1, 2);

    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(10, 4, 10, 6);
    layout->addLayout(lines, 1);
    layout->addLayout(clockGrid);
    return frame;
}

QWidget* PlayerPanel::buildButtons()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    m_prev = button(QStringLiteral("Prev"), box, QStringLiteral("Previous Dance"));
    m_play = button(QStringLiteral("Play"), box, QStringLiteral("Play (with Shift: play after the pause)"));
    m_pause = button(QStringLiteral("Pause"), box);
    m_stop = button(QStringLiteral("Stop"), box);
    m_next = button(QStringLiteral("Next"), box, QStringLiteral("Next Dance"));
    const QFont buttonFont = scaled(font(), 1.0, true);
    // The minimum width is measured from this caption in the bold font the buttons use, and all
    // five buttons share it. The Pause button changes its caption in showState, and the row should
    // not shift when it does.
    const int buttonWidth = QFontMetrics(buttonFont).horizontalAdvance(QStringLiteral("Un- Pause")) + 12;
    // The two arrays are matched by index, so index 2 pairs Pause with F8. The key names are only
    // text here; handleKey holds the actual assignment, and the two must be changed together.
    QPushButton* buttons[] = {m_prev, m_play, m_pause, m_stop, m_next};
    const char* keys[] = {"F3", "F1", "F8", "F2", "F4"};
    for (int i = 0; i < 5; ++i) {
        buttons[i]->setFont(buttonFont);
        buttons[i]->setMinimumWidth(buttonWidth);
        grid->addWidget(buttons[i], 0, i);
        grid->addWidget(hint(QString::fromLatin1(keys[i]), box), 1, i, Qt::AlignHCenter);
    }
    // The hints read as one label, as the programmer knows it.
    auto* hints = new QWidget(box);
    hints->setAccessibleName(QStringLiteral("F3      F1           F8          F2    F4"));
    hints->setLayout(grid);

    m_clockFace = new QToolButton(box);
    m_clockFace->setObjectName(QStringLiteral("clockFace"));
    // Read after the loop above has given Play its bold font, so the clock follows the button's
    // final height. A height of 30 gives an icon of 24 by 24.
    const int side = m_play->sizeHint().height();
    m_clockFace->setIcon(clockIcon(side - 6, palette().color(QPalette::WindowText)));
    m_clockFace->setIconSize(QSize(side - 6, side - 6));
    m_clockFace->setAutoRaise(true);
    m_clockFace->setFocusPolicy(Qt::TabFocus);
    m_clockFace->setAccessibleName(QStringLiteral("Play after delay"));
    m_clockFace->setToolTip(QStringLiteral("Play after delay (Shift+F1)"));
    m_lamp = new StatusLamp(box);

    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(hints);
    layout->addWidget(m_clockFace, 0, Qt::AlignTop);
    layout->addWidget(m_lamp, 0, Qt::AlignTop);
    layout->addStretch(1);

    connect(m_prev, &QPushButton::clicked, &m_sequencer, &Sequencer::prev);
    // Play alone goes through a method of the panel, because a held modifier key changes what the
    // click does. The other buttons call the sequencer directly.
    connect(m_play, &QPushButton::clicked, this, &PlayerPanel::playClicked);
    connect(m_pause, &QPushButton::clicked, &m_sequencer, &Sequencer::togglePause);
    connect(m_stop, &QPushButton::clicked, &m_sequencer, &Sequencer::stop);
    connect(m_next, &QPushButton::clicked, &m_sequencer, &Sequencer::next);
    connect(m_clockFace, &QToolButton::clicked, &m_sequencer, &Sequencer::playAfterDelay);
    return box;
}

QWidget* PlayerPanel::buildProgress()
{
    auto* box = new QWidget(this);
    m_elapsed = valueLabel(QStringLiteral("Elapsed"), box);
    m_total = valueLabel(QStringLiteral("Total"), box);
    const QFont timeFont = scaled(font(), 1.1, true);
    // Room for five characters is reserved on both sides, so the bar keeps its length while the
    // digits change or a label is empty.
    const int timeWidth = QFontMetrics(timeFont).horizontalAdvance(QStringLiteral("00:00")) + 4;
    for (QLabel* label : {m_elapsed, m_total}) {
        label->setFont(timeFont);
        label->setMinimumWidth(timeWidth);
    }
    m_elapsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progress = new PlayerProgressBar(box);
    m_progress->setObjectName(QStringLiteral("progressBar"));

    m_lastPlayed = valueLabel(QStringLiteral("Last Played"), box);
    m_lastTaught = valueLabel(QStringLiteral("Last Taught"), box);
    // The dates sit in the right-hand column (see the constructor).
    m_dates = new QWidget(this);
    m_lastPlayed->setParent(m_dates);
    m_lastTaught->setParent(m_dates);
    auto* dates = new QHBoxLayout(m_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(4);
    dates->addWidget(new QLabel(QStringLiteral("Last Played:"), m_dates));
    dates->addWidget(m_lastPlayed);
    dates->addSpacing(16);
    dates->addWidget(new QLabel(QStringLiteral("Last Taught:"), m_dates));
    dates->addWidget(m_lastTaught);
    dates->addStretch(1);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    bar->addWidget(m_elapsed);
    bar->addWidget(m_progress, 1);
    bar->addWidget(m_total);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);

    // A seek is only a request: the marker is written by showState and applyProgress, so the bar
    // follows what the sequencer reports.
    connect(m_progress, &PlayerProgressBar::seekRequested, &m_sequencer, &Sequencer::seek);
    return box;
}

QWidget* PlayerPanel::buildTempoVolume()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);

    m_tempo = new QSlider(Qt::Horizontal, box);
    m_tempo->setObjectName(QStringLiteral("tempoSlider"));
    m_tempo->setAccessibleName(QStringLiteral("Tempo"));
    // The slider uses the model's own limits and units, so its value can be passed to setTempo
    // without conversion. The volume slider below works the same way.
    m_tempo->setRange(TempoVolume::TempoMin, TempoVolume::TempoMax);
    m_tempo->setSingleStep(TempoVolume::TempoSmallStep);
    m_tempo->setPageStep(TempoVolume::TempoLargeStep);
    m_tempo->setFocusPolicy(Qt::TabFocus);
    m_tempoLabel = valueLabel(QStringLiteral("Tempo percent"), box);
    m_tempoLabel->setFont(scaled(font(), 1.05, true));
    m_tempoLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width is measured from a sample with sign, two digits and a decimal, so the row
    // does not shift as the percentage changes.
    m_tempoLabel->setMinimumWidth(QFontMetrics(m_tempoLabel->font()).horizontalAdvance(QStringLiteral("-19.8")) + 4);
    auto* reset = button(QStringLiteral("Reset"), box, QStringLiteral("Reset Tempo (F5)"));
    auto* save = button(QStringLiteral("Save this Tempo"), box, QStringLiteral("Keep this tempo for the dance"));

    m_volume = new QSlider(Qt::Horizontal, box);
    m_volume->setObjectName(QStringLiteral("volumeSlider"));
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    m_volume->setRange(TempoVolume::VolumeMin, TempoVolume::VolumeMax);
    m_volume->setSingleStep(TempoVolume::VolumeSmallStep);
    m_volume->setPageStep(TempoVolume::VolumeLargeStep);
    m_volume->setFocusPolicy(Qt::TabFocus);

    m_pauseEdit = new QLineEdit(box);
    m_pauseEdit->setObjectName(QStringLiteral("pauseBox"));
    m_pauseEdit->setAccessibleName(QStringLiteral("Pause between dances"));
    m_pauseEdit->setToolTip(QStringLiteral("Seconds between dances, 0.001 to 50"));
    m_pauseEdit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.000")) + 16);

    // Row 0: tempo; row 1: its key hints; row 2: volume; row 3: its key hints.
    grid->addWidget(new QLabel(QStringLiteral("Tempo"), box), 0, 0);
    // The slider spans columns 1 to 3, which lets the key hints in the row below sit under its two
    // ends, F6 in column 1 and F7 in column 3.
    grid->addWidget(m_tempo, 0, 1, 1, 3);
    auto* percent = new QHBoxLayout;
    percent->setSpacing(2);
    percent->addWidget(m_tempoLabel);
    percent->addWidget(new QLabel(QStringLiteral("%"), box));
    grid->addLayout(percent, 0, 4);
    grid->addWidget(reset, 0, 5);
    grid->addWidget(save, 0, 6);
    grid->addWidget(hint(QStringLiteral("F6"), box), 1, 1, Qt::AlignLeft);
    grid->addWidget(hint(QStringLiteral("F7"), box), 1, 3, Qt::AlignRight);
    grid->addWidget(hint(QStringLiteral("TrueTempo"), box), 1, 4, Qt::AlignRight);
    grid->addWidget(hint(QStringLiteral("F5"), box), 1, 5, Qt::AlignHCenter);

    grid->addWidget(new QLabel(QStringLiteral("Volume"), box), 2, 0);
    grid->addWidget(m_volume, 2, 1, 1, 3);
    auto* pause = new QHBoxLayout;
    pause->setSpacing(4);
    pause->addStretch(1);
    pause->addWidget(new QLabel(QStringLiteral("Pause (sec):"), box));
    pause->addWidget(m_pauseEdit);
    grid->addLayout(pause, 2, 4, 1, 3);
    grid->addWidget(hint(QStringLiteral("Shft+F6"), box), 3, 1, Qt::AlignLeft);
    grid->addWidget(hint(QStringLiteral("Shft+F7"), box), 3, 3, Qt::AlignRight);
    // Column 2 takes the spare width. It lies inside the span of both sliders, so they grow with
    // the panel while the hints in columns 1 and 3 stay at their ends.
    grid->setColumnStretch(2, 1);

    // Connected after the ranges are set, because setRange can pull the value into the range and
    // emit valueChanged, which would then overwrite the model's tempo or volume with the slider's
    // starting value.
    connect(m_tempo, &QSlider::valueChanged, &m_tempoVolume, &TempoVolume::setTempo);
    connect(m_volume, &QSlider::valueChanged, &m_tempoVolume, &TempoVolume::setVolume);
    connect(reset, &QPushButton::clicked, &m_tempoVolume, &TempoVolume::resetTempo);
    connect(save, &QPushButton::clicked, &m_tempoVolume, &TempoVolume::saveTempo);
    // textEdited is emitted for the user's typing but not for setText, so text written by the
    // panel does not return to the pause box as an edit.
    connect(m_pauseEdit, &QLineEdit::textEdited, &m_pauseBox, &PauseBox::edit);
    // editingFinished comes when Enter is pressed or the box loses the focus, so the pause box is
    // told that typing is over in both cases.
    connect(m_pauseEdit, &QLineEdit::editingFinished, &m_pauseBox, &PauseBox::leave);
    return box;
}

QWidget* PlayerPanel::buildEntryButtons()
{
    auto* box = new QWidget(this);
    m_teaser = button(QStringLiteral("Teaser"), box,
                      QStringLiteral(" Plays snippet of song, then pauses before playing whole dance "));
    m_teachingStop = button(QStringLiteral("Teaching stop"), box, QStringLiteral(" Left click announces 'Teaching'"));
    m_announcements =
        button(QStringLiteral("Announcements"), box, QStringLiteral(" Adds 'Announcements' to Program Queue "));
    auto* recentlyTaught =
        button(QStringLiteral("Recently &Taught"), box, QStringLiteral(" Inserts recently taught dances into Holder "));
    // A right press on "Teaching stop" explains; "Announcements" takes any button.
    m_teachingStop->installEventFilter(this);
    m_announcements->installEventFilter(this);

    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_teaser);
    layout->addWidget(m_teachingStop);
    layout->addWidget(m_announcements);
    layout->addWidget(recentlyTaught);
    layout->addStretch(1);

    connect(m_teaser, &QPushButton::clicked, this, &PlayerPanel::teaserRequested);
    connect(recentlyTaught, &QPushButton::clicked, this, &PlayerPanel::recentlyTaughtRequested);
    connect(m_teachingStop, &QPushButton::clicked, this, &PlayerPanel::teachingStopRequested);
    // This covers the left button; eventFilter emits the same signal for the other mouse buttons.
    connect(m_announcements, &QPushButton::clicked, this, &PlayerPanel::announcementsRequested);
    return box;
}

namespace {

// The dance a drag from the Selector, the Program or the Holder carries.
QString draggedDance(const QMimeData* mime)
{
    // Text is taken only when one of the program's own drag formats is present, so plain text
    // dragged in from elsewhere is not mistaken for a dance. Callers treat an empty result as
    // nothing to drop.
    if (!mime || !(mime->hasFormat(QString::fromLatin1(QueueDragMime::MimeType)) ||
                   mime->hasFormat(QString::fromLatin1(SelectorRowsView::RowMimeType))))
        return QString();
    return mime->text();
}

} // namespace

void PlayerPanel::setDropHighlight(bool on)
{
    // Starting from the frame's present palette changes only these two roles and leaves the others
    // as they are.
    QPalette palette = m_nowPlayingFrame->palette();
    palette.setColor(QPalette::Window, on ? QColor(255, 255, 55) : QColor(0x1f, 0x3a, 0x5f));
    palette.setColor(QPalette::WindowText, on ? QColor(0x1f, 0x1f, 0x1f) : QColor(0xf4, 0xf1, 0xe8));
    m_nowPlayingFrame->setPalette(palette);
}

// Handles drags over the now-playing frame and presses of other than the left mouse button on two
// entry buttons. Returning true ends the event here; whatever is not handled goes on to the base
// class and then to the widget itself.
bool PlayerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nowPlayingFrame) {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto* drag = static_cast<QDragEnterEvent*>(event);
            // A drag without a dance is left unaccepted and the frame keeps its colours, so the
            // user sees that nothing can be dropped.
            if (!draggedDance(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                setDropHighlight(true);
            }
            return true;
        }
        case QEvent::DragLeave:
            setDropHighlight(false);
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // Qt sends no drag leave after a drop, so the highlight has to be taken off here. It
            // goes first, before the sequencer starts on the dance and reports a new state.
            setDropHighlight(false);
            const QString name = draggedDance(drop->mimeData());
            if (!name.isEmpty()) {
                drop->acceptProposedAction();
                m_sequencer.dropOnNowPlaying(name);
            }
            return true;
        }
        default:
            break;
        }
    }
    // The buttons click on the left button; the others act on their press.
    if (event->type() == QEvent::MouseButtonPress && (watched == m_teachingStop || watched == m_announcements)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A left press falls through, so the button makes its normal click. A right press on
        // "Teaching stop" emits its own signal and a middle press there does nothing, while on
        // "Announcements" both emit the request. The press is swallowed in each of these cases.
        if (mouse->button() != Qt::LeftButton) {
            if (watched == m_teachingStop && mouse->button() == Qt::RightButton)
                Q_EMIT teachingStopRightPressed();
            else if (watched == m_announcements)
                Q_EMIT announcementsRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The clicked signal does not carry the modifier keys, so they are read from the application while
// the click is being handled.
void PlayerPanel::playClicked()
{
    // Play with Shift, Ctrl or Alt held starts after the pause.
    if (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        m_sequencer.playAfterDelay();
    else
        m_sequencer.play();
}

// Returns true when the key was taken, and false tells the caller to let it go on. F1 to F8 are
// taken whatever modifiers are held, so Ctrl+F2 also stops; modifiers matter only for F1, F6 and
// F7.
bool PlayerPanel::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_F1:
        // Shift or Ctrl selects the delayed start. Alt does not count here, though it does for a
        // click on Play.
        if (shift || ctrl)
            m_sequencer.playAfterDelay();
        else
            m_sequencer.play();
        return true;
    case Qt::Key_F2:
        m_sequencer.stop();
        return true;
    case Qt::Key_F3:
        m_sequencer.prev();
        return true;
    case Qt::Key_F4:
        m_sequencer.next();
        return true;
    case Qt::Key_F5:
        m_tempoVolume.resetTempo();
        return true;
    case Qt::Key_F6:
        // Shift turns the tempo key into a volume key: F6 slows down and Shift+F6 lowers the
        // volume, as F7 does in the other direction. The hints under the sliders are separate
        // texts and have to agree with this.
        if (shift)
            m_tempoVolume.lowerVolume();
        else
            m_tempoVolume.slowDown();
        return true;
    case Qt::Key_F7:
        if (shift)
            m_tempoVolume.raiseVolume();
        else
            m_tempoVolume.speedUp();
        return true;
    case Qt::Key_F8:
        m_sequencer.togglePause();
        return true;
    default:
        return false;
    }
}

void PlayerPanel::showTempo()
{
    // Without the blocker, setValue would emit valueChanged, which calls setTempo, and the model
    // would receive its own value back as if the user had moved the slider. A value outside the
    // slider's range would even return changed, since setValue limits it.
    const QSignalBlocker block(m_tempo);
    m_tempo->setValue(m_tempoVolume.tempo());
    m_tempoLabel->setText(m_tempoVolume.tempoLabel());
}

void PlayerPanel::showVolume()
{
    // Blocked for the same reason as in showTempo, here to keep setVolume from being called.
    const QSignalBlocker block(m_volume);
    m_volume->setValue(m_tempoVolume.volume());
}

void PlayerPanel::showState(const SequencerState& s)
{
    // The state is kept even while a progress display covers the labels, so endProgress can draw
    // the latest one and not the one from when the progress began.
    m_state = s;
    m_caption->setText(s.nowPlayingCaption.isEmpty() ? QStringLiteral("Now Playing:") : s.nowPlayingCaption);
    m_nowPlaying->setText(s.nowPlaying);
    m_nowPlaying->setToolTip(s.nowPlaying);
    m_fromLine->setText(s.fromLine);
    m_stopped->setVisible(s.stoppedShown);
    m_teaserInProgress->setVisible(s.teaserInProgressShown);

    m_pause->setText(s.pauseCaption);
    // The accessible name has to follow the caption, because this button's meaning changes with
    // it. The value labels are the opposite: their names stay fixed.
    Accessible::name(m_pause, s.pauseCaption);
    // An empty style sheet gives the button back its normal look once the state no longer asks for
    // cyan.
    m_pause->setStyleSheet(s.pauseCyan ? QStringLiteral("QPushButton { background-color: #00ffff; color: black; }")
                                       : QString());
    m_play->setEnabled(s.playEnabled);
    m_pause->setEnabled(s.pauseEnabled);
    m_lamp->setGreen(s.lamp == SequencerState::Lamp::Green);

    m_elapsed->setText(s.elapsedLabel);
    m_total->setText(s.totalLabel);
    // One of the three conditions is enough. With only a delayed start pending, for example, the
    // marker is passed on as a countdown and not as a position in the dance.
    const bool countingDown =
        s.queuedUp() || s.delayedStartPending || s.teaserPhase == SequencerState::TeaserPhase::HoldOff;
    m_progress->setMarker(s.progressMarker, countingDown);

    m_clock->setText(s.clockText);
    m_clockAmPm->setText(s.clockAmPm);
    m_finish->setText(s.finishText);
    m_finishAmPm->setText(s.finishAmPm);
    m_lastPlayed->setText(s.lastPlayedText);
    m_lastTaught->setText(s.lastTaughtText);
    // States keep arriving during a progress display, and the lines above have just overwritten
    // its texts and marker. Putting them back here leaves the clock, the dates and the buttons up
    // to date underneath.
    if (m_progressShown)
        applyProgress();
    // Comes last, so the descriptions are taken from the texts that are finally shown.
    describeValues();
}

void PlayerPanel::showProgress(const QString& line, const QString& fromLine, const QString& current,
                               const QString& total, int marker)
{
    // The palette is saved on the first call only. On later calls the frame is already yellow, and
    // saving that would make endProgress restore yellow as the normal colour.
    if (!m_progressShown)
        m_framePalette = m_nowPlayingFrame->palette();
    m_progressShown = Progress{line, fromLine, current, total, marker};
    applyProgress();
    describeValues();
}

void PlayerPanel::endProgress()
{
    // A call without a progress display changes nothing, so callers need not know whether one was
    // shown.
    if (!m_progressShown)
        return;
    // Cleared before showState runs, which would otherwise find the progress still set and draw it
    // again.
    m_progressShown.reset();
    m_nowPlayingFrame->setPalette(m_framePalette);
    showState(m_state);
}

void PlayerPanel::applyProgress()
{
    // Needs m_progressShown to be set. showProgress fills it just before calling, and showState
    // tests it first.
    const Progress& p = *m_progressShown;
    QPalette palette = m_framePalette;
    palette.setColor(QPalette::Window, Qt::yellow);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_nowPlayingFrame->setPalette(palette);
    m_nowPlaying->setText(p.line);
    m_nowPlaying->setToolTip(p.line);
    m_fromLine->setText(p.fromLine);
    m_elapsed->setText(p.current);
    m_total->setText(p.total);
    // Progress is passed on as a plain position, so the countdown look of a covered state does not
    // carry over.
    m_progress->setMarker(p.marker, false);
}

void PlayerPanel::describeValues()
{
    // The labels are searched for once and then kept, because showState comes here on each update.
    // The first call must come after the build methods; a value label created later would not be
    // picked up, and one deleted early would leave a dangling pointer.
    if (m_valueLabels.isEmpty()) {
        const QList<QLabel*> labels = findChildren<QLabel*>();
        for (QLabel* label : labels) {
            if (label->property("playerValue").toBool())
                m_valueLabels << label;
        }
    }
    for (QLabel* label : std::as_const(m_valueLabels)) {
        // Setting a description notifies assistive technology, so only texts that really changed
        // are written and a screen reader is not disturbed by each update.
        if (label->accessibleDescription() != label->text())
            label->setAccessibleDescription(label->text());
    }
}
