#include "playback/sequencer.h"

#include "audio/audioengine.h"
#include "database/databasefiles.h"
#include "database/dbproblemlog.h"
#include "database/entrykind.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "platform/textfile.h"
#include "platform/timers.h"
#include "playback/progressmarker.h"
#include "playback/runninglog.h"
#include "playback/sequencerclock.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Entry;

namespace {

QString timeOfDay(const QDateTime& now, bool twentyFourHour)
{
    return now.time().toString(twentyFourHour ? QStringLiteral("H:mm:ss") : QStringLiteral("h:mm:ss AP"));
}

} // namespace

Sequencer::Sequencer(Services services, QObject* parent)
    : QObject(parent)
    , m_s(services)
{
    m_timer1 = m_s.timers.create(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    m_timer1->setOnTimeout([this] { progressTick(); });
    m_timer2 = m_s.timers.create(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    m_timer2->setOnTimeout([this] { secondTick(); });
    m_timer4 = m_s.timers.create(QStringLiteral("Timer4"));
    m_timer4->setInterval(timer4Interval());
    m_timer4->setOnTimeout([this] { advance(); });
    m_pauseClockTimer = m_s.timers.create(QStringLiteral("pause_timer"));
    m_pauseClockTimer->setInterval(1000);
    m_pauseClockTimer->setOnTimeout([this] {
        clockTick();
        changed();
    });
    m_delayStartTimer = m_s.timers.create(QStringLiteral("delay_start_timer"));
    m_delayStartTimer->setOnTimeout([this] { delayedStartEnded(); });
    m_teaserTimer1 = m_s.timers.create(QStringLiteral("TeaserTimer1"));
    m_teaserTimer1->setOnTimeout([this] { teaserSnippetEnded(); });
    m_teaserTimer2 = m_s.timers.create(QStringLiteral("TeaserTimer2"));
    m_teaserTimer2->setOnTimeout([this] { teaserHoldOffEnded(); });
    m_timer3 = m_s.timers.create(QStringLiteral("Timer3"));
    m_timer3->setInterval(5000);
    m_timer3->setOnTimeout([this] {
        m_timer3->setEnabled(false);
        m_state.penguinSpeechShown = false;
        changed();
    });
    m_state.pauseLength = m_s.controls.pauseLength();
    connect(&m_s.session, &Session::dancesReset, this, [this] { m_lookup.invalidate(); });
}

Sequencer::~Sequencer() = default;

void Sequencer::startUp()
{
    m_timer2->setEnabled(true);
}

void Sequencer::changed()
{
    Q_EMIT stateChanged();
}

int Sequencer::lookUp(const QString& name) const
{
    return m_s.session.dances().FindDanceByName(name);
}

int Sequencer::timer4Interval() const
{
    return std::max(1, static_cast<int>(std::lround(m_s.controls.pauseLength() * 1000)));
}

QString Sequencer::pauseText() const
{
    return QString::number(m_s.controls.pauseLength());
}

void Sequencer::applyPauseLength()
{
    m_state.pauseLength = m_s.controls.pauseLength();
    m_timer4->setInterval(timer4Interval());
    changed();
}

void Sequencer::showPenguinSpeech()
{
    m_state.penguinSpeechShown = true;
    m_timer3->setEnabled(false);
    m_timer3->setEnabled(true);
    changed();
}

// --- the now-playing line and the evening's lists ---------------------------

void Sequencer::setNowPlaying(const QString& entry)
{
    const QString text = nowPlayingText(entry);
    if (text == m_state.nowPlaying)
        return;
    m_state.nowPlaying = text;
    if (kindOf(entry) == Kind::Show) {
        m_state.showMessage = showMessage(entry);
        // A message takes almost no pause: the pause box runs a tenth of a second.
        if (!m_pauseBoxKept) {
            m_keptPauseBoxText = m_s.controls.pauseBoxText();
            m_pauseBoxKept = true;
        }
        m_s.controls.setPauseBoxText(QStringLiteral(".1"));
        applyPauseLength();
    } else if (m_pauseBoxKept) {
        m_pauseBoxKept = false;
        m_s.controls.setPauseBoxText(m_keptPauseBoxText);
        applyPauseLength();
    }
    if (const Kind kind = kindOf(text); kind == Kind::Stop || kind == Kind::Teaser || kind == Kind::ShownMessage)
        m_state.specialEntry = true;
}

void Sequencer::recordEvening(const QString& text)
{
    QStringList list = m_s.session.eveningPlayed();
    if (!list.isEmpty() && list.last() == text)
        return; // overwriting an entry with the same text changes nothing
    m_s.session.addEveningPlayed(text);
}

void Sequencer::addPlayedEarlier(const QString& text)
{
    if (m_s.session.playedEarlier().add(text))
        m_addedToPlayedEarlier = true;
}

void Sequencer::markPlayed(int index)
{
    DanceTable& table = m_s.session.dances();
    if (index < 0 || index >= table.count())
        return;
    DanceRecord& record = table[index];
    const QDateTime now = m_s.clock.now();
    // Record dates hold the wall time as the file writes it, not an instant.
    const QDateTime stamp(now.date(), now.time(), Qt::UTC);
    if (m_options.autoTeachOnSecondPlay && record.LastPlayed.date() == now.date())
        record.LastTaught = stamp;
    record.LastPlayed = stamp;
    record.CrossedOut = true;
    Q_EMIT danceCrossedOut(index);
    if (m_options.duplicateWarning)
        m_s.queue.strikeThrough(record.DisplayName);
}

void Sequencer::stopTeaserAndDelayTimers()
{
    m_teaserTimer1->setEnabled(false);
    m_teaserTimer2->setEnabled(false);
    m_delayStartTimer->setEnabled(false);
    m_state.delayedStartPending = false;
    m_state.teaserPhase = SequencerState::TeaserPhase::None;
}

// --- the player's operations -------------------------------------------

void Sequencer::play()
{
    SequencerQueue& queue = m_s.queue;
    Session& session = m_s.session;
    Q_EMIT displayRefreshRequested();
    if (queue.row(0).isEmpty() && m_state.nowPlaying.isEmpty()) {
        changed();
        return;
    }
    m_state.specialEntry = false;
    const bool queuedUp = m_timer4->isEnabled() || m_state.queuedUp();
    if (m_timer4->isEnabled())
        addPlayedEarlier(m_state.nowPlaying);

    const PlayedEarlier& earlier = session.playedEarlier();
    const auto blankRow = [&earlier](int row) {
        return row >= earlier.count() || earlier.entries().at(row).trimmed().isEmpty();
    };
    if (stopsPlay(queue.row(0)) && (blankRow(0) || blankRow(1)) && !m_addedToPlayedEarlier) {
        m_s.prompts.message(QStringLiteral("STOPs and SHOW messages can't be first entry in program queue") +
                            QStringLiteral("\r\n") + QStringLiteral("Please remove or put lower in the queue"));
        changed();
        return;
    }
    if (m_state.paused()) {
        const bool startsADance =
            kindOf(m_state.nowPlaying) == Kind::CdTrack || lookUp(m_state.nowPlaying) < session.dances().count();
        if (startsADance) {
            // The dance starts from its beginning below: un-pausing only
            // restores the button and the clock, so it is not started twice.
            m_state.pauseCyan = false;
            m_state.pauseCaption = QStringLiteral("Pause");
            m_timer2->setEnabled(true);
            m_pauseClockTimer->setEnabled(false);
        } else {
            togglePause();
        }
    }

    if (m_state.nowPlaying == Stop || m_state.nowPlaying == Announcements) {
        const bool outer = !m_inPlay;
        m_inPlay = true;
        next();
        if (outer)
            m_inPlay = false;
        Q_EMIT displayRefreshRequested();
        Q_EMIT histogramsRefreshRequested();
        changed();
        return;
    }

    m_state.stoppedShown = false;
    m_state.showMessage.clear();
    m_timer4->setEnabled(false);
    m_teaserTimer1->setEnabled(false);
    m_teaserTimer2->setEnabled(false);
    m_state.teaserInProgressShown = false;
    m_state.teaserPhase = SequencerState::TeaserPhase::None;

    const QStringList& evening = session.eveningPlayed();
    const bool nothingPlayed = std::all_of(evening.begin(), evening.end(),
                                           [](const QString& entry) { return RunningLog::isProgrammerEntry(entry); });
    if (nothingPlayed && !session.resuming()) {
        const QString time = timeOfDay(m_s.clock.now(), m_s.clock.uses24HourFormat());
        m_state.programStartTime = time;
        session.setProgramStartTime(time);
        // The header opens the file; programmer changes made before it stay.
        m_s.runningLog.writeHeader(session.programmer(), DatabaseFiles::word(session.database()), time);
        for (const QString& entry : evening)
            m_s.runningLog.append(entry);
    }

    m_state.fromLine = QStringLiteral("Queuing Dance");
    bool stoppedAtEntry = false;
    if (!m_state.nowPlaying.isEmpty()) {
        const int index = kindOf(m_state.nowPlaying) == Kind::CdTrack ? -1 : lookUp(m_state.nowPlaying);
        if (index == -1 || index < session.dances().count()) {
            if (startDance(index) == StartResult::Exit)
                return;
            if (index >= 0)
                Q_EMIT tabStopsRequested(index);
        }
    } else {
        advance();
        // A stop entry leaves the player stopped.
        stoppedAtEntry = m_stopAfter;
    }

    if (!stoppedAtEntry)
        m_state.started = true;
    m_timer1->setEnabled(true);
    Q_EMIT displayRefreshRequested();
    Q_EMIT histogramsRefreshRequested();
    Q_EMIT searchFocusRequested();
    m_timer4->setInterval(timer4Interval());

    // Started during the countdown: the queued dance leaves the Program and
    // counts as played like a dance the pause timer starts.
    if (queuedUp && !m_state.nowPlaying.isEmpty() && queue.row(0) == m_state.nowPlaying) {
        queue.move_up_queue(0);
        if (kindOf(m_state.nowPlaying) != Kind::ShownMessage)
            recordEvening(m_state.nowPlaying);
        markPlayed(lookUp(m_state.nowPlaying));
    }
    changed();
}

void Sequencer::playAfterDelay()
{
    m_state.stoppedShown = false;
    m_state.showMessage.clear();
    if (m_teaserTimer1->isEnabled() || m_teaserTimer2->isEnabled()) {
        m_teaserTimer1->setEnabled(false);
        m_teaserTimer2->setEnabled(false);
        m_state.teaserInProgressShown = false;
        m_state.teaserPhase = SequencerState::TeaserPhase::None;
        play();
    }
    stop();
    // Disabled after the stop, which enables both again.
    m_state.playEnabled = false;
    m_state.pauseEnabled = false;
    m_state.lamp = SequencerState::Lamp::Green;
    m_delayStartTimer->setEnabled(false);
    m_delayStartTimer->setInterval(timer4Interval());
    m_delayStartTimer->setEnabled(true);
    m_state.delayedStartPending = true;
    m_timer1->setEnabled(true);
    m_state.elapsedLabel = pauseText();
    m_state.totalLabel = pauseText();
    changed();
}

void Sequencer::stop()
{
    if (m_state.paused())
        togglePause();
    const bool teaserRunning = m_teaserTimer1->isEnabled() || m_teaserTimer2->isEnabled();
    if (m_state.paused() || !(m_state.started || teaserRunning)) {
        changed();
        return;
    }
    if (m_state.nowPlaying == Stop)
        setNowPlaying(m_s.queue.row(1));
    m_timer4->setEnabled(false);
    if (m_s.engine.is_playing() != AudioEngine::Playing) {
        const QString line = m_state.nowPlaying;
        if (kindOf(line) != Kind::ShownMessage)
            recordEvening(line);
        const int index = lookUp(line);
        if (index < m_s.session.dances().count())
            Q_EMIT danceCounted(index);
        addPlayedEarlier(line);
    }
    stopTeaserAndDelayTimers();
    m_state.stoppedShown = false;
    m_state.teaserInProgressShown = false;
    m_state.pauseEnabled = true;
    m_state.playEnabled = true;
    m_state.started = false;
    m_s.engine.stopdance(m_state.queuedUp() ? -1 : 0);
    if (!teaserRunning)
        m_state.stoppedShown = true;
    m_state.pauseCyan = true;
    m_state.pauseCaption = QStringLiteral("Un- Pause");
    changed();
}

void Sequencer::togglePause()
{
    if (m_teaserTimer2->isEnabled())
        return;
    AudioEngine& engine = m_s.engine;
    if (m_state.pauseCyan) {
        m_state.pauseCyan = false;
        const int index = lookUp(m_state.nowPlaying);
        const DanceTable& table = m_s.session.dances();
        if (index < table.count()) {
            const QString loaded = QFileInfo(engine.get_file_name()).fileName();
            if (loaded.compare(table[index].Filename, Qt::CaseInsensitive) != 0 &&
                startDance(index) == StartResult::Exit)
                return;
        }
        engine.play();
        m_state.started = true;
        m_state.stoppedShown = false;
        m_state.pauseCaption = QStringLiteral("Pause");
        m_timer2->setEnabled(true);
        m_pauseClockTimer->setEnabled(false);
    } else if (m_state.stoppedShown) {
        m_state.stoppedShown = false;
        engine.play();
        m_timer2->setEnabled(true);
        m_pauseClockTimer->setEnabled(false);
        m_state.started = true;
    } else if (engine.is_playing() == AudioEngine::Playing) {
        m_state.pauseCyan = true;
        engine.pause(-1);
        m_state.pauseCaption = QStringLiteral("Un- Pause");
        m_timer2->setEnabled(false);
        m_pauseClockTimer->setEnabled(true);
        m_state.prevFract = m_state.progressMarker;
    }
    Q_EMIT searchFocusRequested();
    changed();
}

void Sequencer::queueUpShowEntry()
{
    // The SHOW: entry is taken as at the end of a dance: it comes to the line
    // and the pause timer, now a tenth of a second, takes it.
    setNowPlaying(m_s.queue.row(0));
    m_state.nowPlayingCaption = SequencerState::QueuingUpCaption;
    m_timer1->setEnabled(true);
    m_timer4->setEnabled(true);
}

void Sequencer::next()
{
    SequencerQueue& queue = m_s.queue;
    Q_EMIT displayRefreshRequested();
    if (m_displayNowPlaying && !m_inPlay && m_displayNowPlaying() != m_state.nowPlaying) {
        play();
        Q_EMIT displayRefreshRequested();
        return;
    }
    if (m_state.paused())
        togglePause();

    const QString top = queue.row(0);
    if (kindOf(top) == Kind::Show) {
        if (m_inPlay) {
            // Play handed over from a stop entry: taking the message ends the circle.
            queueUpShowEntry();
        } else {
            if (m_state.stoppedShown)
                play();
            // The dance ends within moments and the SHOW: entry follows.
            m_s.engine.dance_positionfine(ProgressMarker::fraction(ProgressMarker::Units - 2));
        }
        changed();
        return;
    }
    if (!top.isEmpty()) {
        stopTeaserAndDelayTimers();
        if (top == Stop || top == Announcements) {
            const bool danceBehind = !queue.row(1).isEmpty();
            queue.move_up_queue(0);
            setNowPlaying(QString());
            if (danceBehind) {
                play();
            } else {
                m_state.fromLine.clear();
            }
            stop();
        } else if (top == Teaser && queue.row(1).isEmpty()) {
            // A lone TEASER has nothing to tease.
        } else {
            setNowPlaying(QString());
            play();
        }
    }
    changed();
}

namespace {

// Entries Prev passes over: a dance whose file failed, and programmer changes.
bool skippedByPrev(const QString& entry)
{
    return kindOf(entry) == Kind::BadFile || RunningLog::isProgrammerEntry(entry);
}

} // namespace

void Sequencer::prev()
{
    Session& session = m_s.session;
    SequencerQueue& queue = m_s.queue;
    // Each pass takes one entry off the evening list, so the walk ends.
    for (;;) {
        if (m_state.paused())
            togglePause();
        stopTeaserAndDelayTimers();
        QStringList list = session.eveningPlayed();
        qsizetype count = list.size();
        if (count == 0) {
            Q_EMIT searchFocusRequested();
            changed();
            return;
        }
        // Only a failed file is left: there is nothing to go back to, and
        // another pass would only put the same row on top again.
        if (count == 1 && skippedByPrev(list.first()) && !m_state.specialEntry) {
            Q_EMIT searchFocusRequested();
            changed();
            return;
        }
        bool wasPlaying = false;
        // With one dance played it simply starts again: putting it on top of
        // the Program as well would play it twice.
        if (count >= 2) {
            wasPlaying = m_s.engine.is_playing() != AudioEngine::Stopped;
            m_s.engine.stopdance(0);
            queue.insertTopRow(wasPlaying ? m_state.nowPlaying : list.last());
        }
        if (m_state.specialEntry || (count >= 2 && wasPlaying))
            count = std::max<qsizetype>(0, count - 1);
        if (count >= 1 && skippedByPrev(list.at(count - 1))) {
            count = std::max<qsizetype>(1, count - 1);
            list = list.mid(0, count);
            session.setEveningPlayed(list);
            m_state.specialEntry = false;
            continue;
        }
        list = list.mid(0, count);
        session.setEveningPlayed(list);
        setNowPlaying(count >= 1 ? list.at(count - 1) : QString());
        play();
        return;
    }
}

void Sequencer::seek(double fraction)
{
    m_s.engine.dance_positionfine(std::clamp(fraction, 0.0, 1.0));
    changed();
}

void Sequencer::jumpForward15()
{
    const int activity = m_s.engine.is_playing();
    if (activity != AudioEngine::Playing && !m_state.paused())
        return;
    const double d = m_s.engine.dance_duration();
    if (d <= 0)
        return;
    const double target = ProgressMarker::Units * (ProgressMarker::fraction(m_state.progressMarker) * d + 15) / d;
    if (target < ProgressMarker::Units)
        m_s.engine.dance_positionfine(ProgressMarker::fraction(target));
    changed();
}

void Sequencer::jumpBack15()
{
    const int activity = m_s.engine.is_playing();
    if (activity != AudioEngine::Playing && !m_state.paused())
        return;
    const double d = m_s.engine.dance_duration();
    if (d <= 0)
        return;
    const double target = ProgressMarker::Units * (ProgressMarker::fraction(m_state.progressMarker) * d - 15) / d;
    m_s.engine.dance_positionfine(target > 0 ? ProgressMarker::fraction(target) : 0.0);
    changed();
}

void Sequencer::dropOnNowPlaying(const QString& displayName)
{
    m_state.stoppedShown = false;
    m_state.showMessage.clear();
    const int index = lookUp(displayName);
    stop();
    setNowPlaying(displayName);
    play();
    recordEvening(m_state.nowPlaying);
    addPlayedEarlier(m_state.nowPlaying);
    markPlayed(index);
    m_timer1->setEnabled(true);
    Q_EMIT searchFocusRequested();
    changed();
}

void Sequencer::replayPlayed(const QString& displayName)
{
    Session& session = m_s.session;
    // A dance started twice in a row (a restart, the whole dance after its
    // teaser) is one play: replaying it twice would take it as taught.
    if (!session.eveningPlayed().isEmpty() && session.eveningPlayed().last() == displayName) {
        m_s.runningLog.append(displayName);
        return;
    }
    m_s.queue.insertTopRow(displayName);
    if (m_s.queue.row(0) == displayName) {
        advance();
    } else {
        // The Program refuses a name the open database does not hold; the
        // evening's lists keep it all the same, as the advance would.
        setNowPlaying(displayName);
        if (kindOf(m_state.nowPlaying) != Kind::ShownMessage)
            recordEvening(m_state.nowPlaying);
        addPlayedEarlier(m_state.nowPlaying);
    }
    // Nothing plays on by itself after the replay: the last dance waits,
    // silent and stopped, for the programmer.
    m_s.engine.stopdance(0);
    m_state.started = false;
    m_timer4->setEnabled(false);
    changed();
}
