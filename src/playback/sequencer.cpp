/*
 * Turns the player's commands into changes of one shared state, m_state, and hands the longer work
 * to helpers built in the constructor. The transport commands first ask the gate whether it is
 * busy; if so, the whole command is handed over as a closure that starts it again from the top.
 * Steps that depend on an earlier start or stop go into whenSettled. Play and Next call each
 * other: Play turns to Next on a stop entry, Next turns to Play for the entry after it, and
 * m_inPlay keeps them from going round in circles. Listeners learn of a change through
 * stateChanged().
 */
#include "playback/sequencer.h"

#include "audio/audioengine.h"
#include "database/databasefiles.h"
#include "database/entrykind.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/timers.h"
#include "playback/dancestart.h"
#include "playback/enddetection.h"
#include "playback/eveningbook.h"
#include "playback/loadgate.h"
#include "playback/nowplayingline.h"
#include "playback/pausecountdown.h"
#include "playback/playerclock.h"
#include "playback/playprogress.h"
#include "playback/prevwalk.h"
#include "playback/programadvance.h"
#include "playback/progressmarker.h"
#include "playback/runninglog.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"
#include "playback/teaserrun.h"
#include "session/session.h"

#include <QFileInfo>

#include <algorithm>

using namespace Entry;

namespace {

// The hour has no leading zero: five past nine in the evening gives "21:05:00" or "9:05:00 PM", in
// the morning "9:05:00" or "9:05:00 AM".
QString timeOfDay(const QDateTime& now, bool twentyFourHour)
{
    return now.time().toString(twentyFourHour ? QStringLiteral("H:mm:ss") : QStringLiteral("h:mm:ss AP"));
}

} // namespace

// Lets the helpers, which hold only the context, raise the sequencer's own signal.
void SequencerContext::changed() const
{
    Q_EMIT sequencer.stateChanged();
}

Sequencer::Sequencer(Services services, QObject* parent)
    : QObject(parent)
    , m_s(services)
{
    // The order matters: a helper passed on as a reference must exist before the helpers that take
    // it, so the line and the gate come first.
    m_line = std::make_unique<NowPlayingLine>(m_context);
    m_gate = std::make_unique<LoadGate>(m_s.engine);
    m_start = std::make_unique<DanceStart>(m_context, *m_gate, *m_line);
    // The callbacks reach m_advance through this when they run, not now; it is made further down
    // and itself needs m_pause. They must therefore not run before the constructor is done.
    m_pause = std::make_unique<PauseCountdown>(
        m_context, *m_gate, [this] { m_advance->run({}); }, [this] { delayedStartOver(); });
    // The same kind of circle: m_progress takes the teaser by reference, so the teaser gets at
    // m_progress through a callback.
    m_teaser = std::make_unique<TeaserRun>(m_context, *m_gate, [this] { m_progress->start(); });
    m_progress = std::make_unique<PlayProgress>(m_context, *m_pause, *m_teaser);
    m_clock = std::make_unique<PlayerClock>(m_context);
    m_endDetection = std::make_unique<EndDetection>(m_context, *m_gate, *m_start, *m_pause, *m_line, *m_clock);
    m_book = std::make_unique<EveningBook>(m_context);
    m_advance = std::make_unique<ProgramAdvance>(m_context, *m_start, *m_pause, *m_teaser, *m_line, *m_book);
    m_prev = std::make_unique<PrevWalk>(m_context, *m_gate, *m_line, *m_teaser, *m_pause);
    m_penguinSpeechTimer = m_s.timers.create(QStringLiteral("penguinSpeech"));
    m_penguinSpeechTimer->setInterval(5000);
    // The handler switches its own timer off, so the label disappears once per showing and the
    // timer does not go on firing.
    m_penguinSpeechTimer->setOnTimeout([this] {
        m_penguinSpeechTimer->setEnabled(false);
        m_state.penguinSpeechShown = false;
        changed();
    });
    m_state.pauseLength = m_s.controls.pauseLength();
    connect(&m_s.session, &Session::dancesReset, this, [this] { m_clock->tableChanged(); });
}

// Defined here and not in the header, where the owned types are only forward-declared; unique_ptr
// needs the complete type to delete its object.
Sequencer::~Sequencer() = default;

void Sequencer::startUp()
{
    m_endDetection->setEnabled(true);
}

void Sequencer::changed()
{
    Q_EMIT stateChanged();
}

// An index of dances().count() or more means that the name is not in the table, so compare before
// using it as a row.
int Sequencer::lookUp(const QString& name) const
{
    return m_s.session.dances().FindDanceByName(name);
}

void Sequencer::applyPauseLength()
{
    m_pause->applyPauseLength();
}

void Sequencer::showPenguinSpeech()
{
    m_state.penguinSpeechShown = true;
    // Switched off first, so that enabling is a change from off to on even while the label still
    // shows from an earlier call.
    m_penguinSpeechTimer->setEnabled(false);
    m_penguinSpeechTimer->setEnabled(true);
    changed();
}

void Sequencer::progressTick()
{
    m_progress->tick();
}

void Sequencer::secondTick()
{
    m_endDetection->tick();
}

void Sequencer::stopTeaserAndDelayedStart()
{
    m_teaser->cancel();
    m_pause->cancelDelayedStart();
}

// --- Play -------------------------------------------------------------------

void Sequencer::play()
{
    // The return has to follow: the deferred closure runs all of play() again on the state of that
    // later moment, and going on here as well would start twice.
    if (m_gate->deferWhileBusy([this] { play(); }))
        return;
    Q_EMIT displayRefreshRequested();
    if (m_s.queue.row(0).isEmpty() && m_state.nowPlaying.isEmpty()) {
        changed();
        return;
    }
    m_state.specialEntry = false;
    // Taken now because playFromLine cancels the pause; playStarted needs the earlier answer to
    // know whether the dance still has to leave the Program.
    const bool queuedUp = m_pause->running() || m_state.queuedUp();
    // In the countdown the line already names the queued dance. playStarted records it and marks
    // it as played but makes no Played Earlier entry, so that is done here.
    if (m_pause->running())
        m_book->addPlayedEarlier(m_state.nowPlaying);

    const PlayedEarlier& earlier = m_s.session.playedEarlier();
    // A row past the end of the list counts as blank; the bounds test comes first, so at() is not
    // reached with a bad index.
    const auto blankRow = [&earlier](int row) {
        return row >= earlier.count() || earlier.entries().at(row).trimmed().isEmpty();
    };
    // Either of the first two rows being blank is enough to refuse. With a single played entry,
    // row 0 is filled but row 1 is past the end, so a STOP at the top is refused unless the book
    // has already added an entry.
    if (stopsPlay(m_s.queue.row(0)) && (blankRow(0) || blankRow(1)) && !m_book->addedToPlayedEarlier()) {
        m_s.prompts.message(QStringLiteral("STOPs and SHOW messages can't be first entry in program queue") +
                            QStringLiteral("\r\n") + QStringLiteral("Please remove or put lower in the queue"));
        changed();
        return;
    }
    if (m_state.paused()) {
        // A CD track is accepted by its kind, without a table lookup; other entries must be found
        // in the table.
        const bool startsADance =
            kindOf(m_state.nowPlaying) == Kind::CdTrack || lookUp(m_state.nowPlaying) < m_s.session.dances().count();
        if (startsADance) {
            // The dance starts from its beginning below: un-pausing only
            // restores the button and the clock, so it is not started twice.
            m_state.pauseCyan = false;
            m_state.pauseCaption = QStringLiteral("Pause");
            m_endDetection->setEnabled(true);
            m_clock->setPaused(false);
        } else {
            togglePause();
        }
    }
    // togglePause() may have begun to load a dance, so the start waits for that. queuedUp travels
    // by value, as it was before the pause ended.
    m_gate->whenSettled([this, queuedUp] { playFromLine(queuedUp); });
}

// Three ways lead on from here: a stop entry on the line goes to Next, an empty line lets the
// advance take the top of the Program, and a named entry is started directly without taking a row
// first.
void Sequencer::playFromLine(bool queuedUp)
{
    Session& session = m_s.session;
    if (m_state.nowPlaying == Stop || m_state.nowPlaying == Announcements) {
        // While the flag is set, next() does not press Play because of the Dance Hall Display, and
        // a SHOW: entry is queued up at once. A nested pass finds the flag already set and leaves
        // the clearing to the outer one.
        const bool outer = !m_inPlay;
        m_inPlay = true;
        next();
        if (outer)
            m_inPlay = false;
        m_gate->whenSettled([this] {
            Q_EMIT displayRefreshRequested();
            Q_EMIT histogramsRefreshRequested();
            changed();
        });
        return;
    }

    m_state.stoppedShown = false;
    m_state.showMessage.clear();
    m_pause->cancel();
    m_teaser->cancel();
    m_state.teaserInProgressShown = false;

    const QStringList& evening = session.eveningPlayed();
    // An empty evening passes too, as all_of is true for an empty list. A list with only
    // "Programmer: " lines passes; one dance name in it makes this false.
    const bool nothingPlayed = std::all_of(evening.begin(), evening.end(),
                                           [](const QString& entry) { return RunningLog::isProgrammerEntry(entry); });
    if (nothingPlayed && !session.resuming()) {
        const QString time = timeOfDay(m_s.clock.now(), m_s.clock.uses24HourFormat());
        m_state.programStartTime = time;
        session.setProgramStartTime(time);
        // The header opens the file; programmer changes made before it stay.
        m_s.runningLog.writeHeader(session.programmer(), DatabaseFiles::word(session.database()), time);
        // writeHeader replaces the whole file, so these lines can only follow it; written earlier
        // they would be lost.
        for (const QString& entry : evening)
            m_s.runningLog.append(entry);
    }

    m_state.fromLine = QStringLiteral("Queuing Dance");
    if (m_state.nowPlaying.isEmpty()) {
        // A stop entry leaves the player stopped.
        m_advance->run([this, queuedUp] { playStarted(queuedUp, m_advance->stopAfter()); });
        return;
    }
    // The value -1 stands for a CD track and differs from "not found": with 500 dances in the
    // table, an unknown name gives 500 or more.
    const int index = kindOf(m_state.nowPlaying) == Kind::CdTrack ? -1 : lookUp(m_state.nowPlaying);
    if (index != -1 && index >= session.dances().count()) {
        // A name not in the table starts nothing here; the end detection moves on after one pause.
        playStarted(queuedUp, false);
        return;
    }
    // Exit is the one outcome that ends here, leaving started and the displays alone; every other
    // outcome goes on to playStarted.
    m_start->start(index, DanceStart::Sound::Play, [this, index, queuedUp](DanceStart::Outcome outcome) {
        if (outcome == DanceStart::Outcome::Exit)
            return;
        if (index >= 0)
            Q_EMIT tabStopsRequested(index);
        playStarted(queuedUp, false);
    });
}

// The common end of the starting paths. With stoppedAtEntry the started flag keeps its value, but
// the displays are refreshed all the same.
void Sequencer::playStarted(bool queuedUp, bool stoppedAtEntry)
{
    if (!stoppedAtEntry)
        m_state.started = true;
    m_progress->start();
    Q_EMIT displayRefreshRequested();
    Q_EMIT histogramsRefreshRequested();
    Q_EMIT searchFocusRequested();
    m_pause->resetInterval();

    // Started during the countdown: the queued dance leaves the Program and
    // counts as played like a dance the pause timer starts.
    SequencerQueue& queue = m_s.queue;
    // The top row is compared again because the Program may have changed since Play was pressed; a
    // different entry there must not be taken off.
    if (queuedUp && !m_state.nowPlaying.isEmpty() && queue.row(0) == m_state.nowPlaying) {
        queue.move_up_queue(0);
        // A shown message stays out of the evening's record, but like a dance it has already left
        // the Program.
        if (kindOf(m_state.nowPlaying) != Kind::ShownMessage)
            m_book->record(m_state.nowPlaying);
        m_book->markPlayed(lookUp(m_state.nowPlaying));
    }
    changed();
}

void Sequencer::playAfterDelay()
{
    if (m_gate->deferWhileBusy([this] { playAfterDelay(); }))
        return;
    m_state.stoppedShown = false;
    m_state.showMessage.clear();
    if (m_teaser->running()) {
        // stop() below acts only on a started player or a running teaser. The teaser has just been
        // cancelled, so play() comes first to give it something to stop.
        m_teaser->cancel();
        m_state.teaserInProgressShown = false;
        play();
    }
    stop();
    m_gate->whenSettled([this] {
        // Disabled after the stop, which enables both again.
        m_state.playEnabled = false;
        m_state.pauseEnabled = false;
        m_state.lamp = SequencerState::Lamp::Green;
        m_pause->startDelayedStart();
        m_progress->start();
        m_state.elapsedLabel = m_pause->pauseText();
        m_state.totalLabel = m_pause->pauseText();
        changed();
    });
}

// Undoes the disabling of both buttons by playAfterDelay and ends the delay before Play runs.
void Sequencer::delayedStartOver()
{
    m_state.pauseEnabled = true;
    m_state.playEnabled = true;
    m_pause->cancelDelayedStart();
    play();
}

// --- Stop and Pause -----------------------------------------------------------

void Sequencer::stop()
{
    if (m_gate->deferWhileBusy([this] { stop(); }))
        return;
    // Un-pausing may have to reload the line's dance, so the actual stop waits until that has
    // settled.
    if (m_state.paused())
        togglePause();
    m_gate->whenSettled([this] { stopUnpaused(); });
}

void Sequencer::stopUnpaused()
{
    // Kept in a variable because the teaser is cancelled further down, while the "Stopped" label
    // at the end still depends on it.
    const bool teaserRunning = m_teaser->running();
    if (m_state.paused() || !(m_state.started || teaserRunning)) {
        changed();
        return;
    }
    if (m_state.nowPlaying == Stop)
        m_line->set(m_s.queue.row(1));
    m_pause->cancel();
    // Started but silent, for instance between two dances: the entry on the line is booked here. A
    // shown message skips the record but still goes to Played Earlier, and only a name found in
    // the table is counted.
    if (m_s.engine.activity() != AudioEngine::Activity::Playing) {
        const QString line = m_state.nowPlaying;
        if (kindOf(line) != Kind::ShownMessage)
            m_book->record(line);
        const int index = lookUp(line);
        if (index < m_s.session.dances().count())
            Q_EMIT danceCounted(index);
        m_book->addPlayedEarlier(line);
    }
    stopTeaserAndDelayedStart();
    m_state.stoppedShown = false;
    m_state.teaserInProgressShown = false;
    m_state.pauseEnabled = true;
    m_state.playEnabled = true;
    m_state.started = false;
    // Queued up, the dance that ended stays as it is; otherwise it stays loaded at the marker.
    if (m_state.queuedUp())
        m_s.engine.stop();
    else
        m_s.engine.stopAndReloadAtMarker();
    if (!teaserRunning)
        m_state.stoppedShown = true;
    // With this set, the next togglePause() goes through unpause(), which checks that the right
    // dance is loaded before it plays.
    m_state.pauseCyan = true;
    m_state.pauseCaption = QStringLiteral("Un- Pause");
    changed();
}

void Sequencer::togglePause()
{
    if (m_gate->deferWhileBusy([this] { togglePause(); }))
        return;
    if (m_teaser->inHoldOff())
        return;
    AudioEngine& engine = m_s.engine;
    if (m_state.pauseCyan) {
        unpause();
        return;
    }
    // If the player is neither stopped nor playing, both branches are passed over and only the
    // focus and the signal follow.
    if (m_state.stoppedShown) {
        m_state.stoppedShown = false;
        engine.play();
        m_endDetection->setEnabled(true);
        m_clock->setPaused(false);
        m_state.started = true;
    } else if (engine.activity() == AudioEngine::Activity::Playing) {
        m_state.pauseCyan = true;
        engine.pauseAndRewindToMarker();
        m_state.pauseCaption = QStringLiteral("Un- Pause");
        // Off during the pause, so that the silent engine is not examined for the end of a dance.
        m_endDetection->setEnabled(false);
        m_clock->setPaused(true);
        m_state.prevFract = m_state.progressMarker;
    }
    Q_EMIT searchFocusRequested();
    changed();
}

void Sequencer::unpause()
{
    m_state.pauseCyan = false;
    const int index = lookUp(m_state.nowPlaying);
    const DanceTable& table = m_s.session.dances();
    // A name outside the table has no file to compare with, so whatever is loaded continues.
    if (index < table.count()) {
        // Another dance was loaded meanwhile (a snippet, a drop): the line's dance starts afresh.
        const QString loaded = QFileInfo(m_s.engine.fileName()).fileName();
        // Only the file name counts, without folder or case: a loaded "Music/WALTZ.mp3" matches a
        // Filename of "waltz.mp3" and continues at its place.
        if (loaded.compare(table[index].Filename, Qt::CaseInsensitive) != 0) {
            m_start->start(index, DanceStart::Sound::Play, [this](DanceStart::Outcome outcome) {
                if (outcome != DanceStart::Outcome::Exit)
                    continuePlaying();
            });
            return;
        }
    }
    continuePlaying();
}

void Sequencer::continuePlaying()
{
    m_s.engine.play();
    m_state.started = true;
    m_state.stoppedShown = false;
    m_state.pauseCaption = QStringLiteral("Pause");
    m_endDetection->setEnabled(true);
    m_clock->setPaused(false);
    Q_EMIT searchFocusRequested();
    changed();
}

// --- Next and Prev --------------------------------------------------------------

void Sequencer::queueUpShowEntry()
{
    // The SHOW: entry is taken as at the end of a dance: it comes to the line
    // and the pause timer, now a tenth of a second, takes it.
    m_line->set(m_s.queue.row(0));
    m_state.nowPlayingCaption = SequencerState::QueuingUpCaption;
    m_progress->start();
    m_pause->start();
}

void Sequencer::next()
{
    if (m_gate->deferWhileBusy([this] { next(); }))
        return;
    Q_EMIT displayRefreshRequested();
    // The function is tested first because calling an empty std::function throws. m_inPlay is
    // tested because Play itself may have called Next.
    if (m_displayNowPlaying && !m_inPlay && m_displayNowPlaying() != m_state.nowPlaying) {
        play();
        m_gate->whenSettled([this] { Q_EMIT displayRefreshRequested(); });
        return;
    }
    if (m_state.paused())
        togglePause();
    m_gate->whenSettled([this] { nextUnpaused(); });
}

void Sequencer::nextUnpaused()
{
    SequencerQueue& queue = m_s.queue;
    const QString top = queue.row(0);
    if (kindOf(top) == Kind::Show) {
        if (m_inPlay) {
            // Play handed over from a stop entry: taking the message ends the circle.
            queueUpShowEntry();
            changed();
            return;
        }
        if (m_state.stoppedShown)
            play();
        // The dance ends within moments and the SHOW: entry follows.
        m_gate->whenSettled([this] {
            // Two marker units short of full scale leaves a last bit of the dance, so it still
            // comes to its end by itself.
            m_s.engine.seekToFraction(ProgressMarker::fraction(ProgressMarker::Units - 2));
            changed();
        });
        return;
    }
    if (!top.isEmpty()) {
        stopTeaserAndDelayedStart();
        if (top == Stop || top == Announcements) {
            // Read before the move: with STOP and a waltz in the Program, the waltz is row 1 now
            // and row 0 afterwards.
            const bool danceBehind = !queue.row(1).isEmpty();
            queue.move_up_queue(0);
            // With the line empty, play() lets the advance fetch the next entry instead of
            // starting the old dance again.
            m_line->set(QString());
            if (danceBehind)
                play();
            else
                m_state.fromLine.clear();
            // After play() this leaves the entry behind the stop on the line but silent. If the
            // start is still busy, stop() defers itself.
            stop();
        } else if (top == Teaser && queue.row(1).isEmpty()) {
            // A lone TEASER has nothing to tease.
        } else {
            m_line->set(QString());
            play();
        }
    }
    m_gate->whenSettled([this] { changed(); });
}

void Sequencer::prev()
{
    if (m_gate->deferWhileBusy([this] { prev(); }))
        return;
    m_prev->run();
}

// --- seeking, drops and the replay ------------------------------------------------

void Sequencer::seek(double fraction)
{
    if (m_gate->deferWhileBusy([this, fraction] { seek(fraction); }))
        return;
    // Values outside the range go to the nearer end: 1.2 becomes 1.0 and -0.1 becomes 0.0.
    m_s.engine.seekToFraction(std::clamp(fraction, 0.0, 1.0));
    changed();
}

void Sequencer::jumpForward15()
{
    if (m_gate->deferWhileBusy([this] { jumpForward15(); }))
        return;
    if (m_s.engine.activity() != AudioEngine::Activity::Playing && !m_state.paused())
        return;
    const double d = m_s.engine.duration();
    if (d <= 0)
        return;
    // The marker is turned into seconds, moved and turned back. Halfway through 200 s: 100 + 15 =
    // 115 s, or 0.575 of the units. At 190 s the result would be 205 s, past the end, and no seek
    // is made.
    const double target = ProgressMarker::Units * (ProgressMarker::fraction(m_state.progressMarker) * d + 15) / d;
    if (target < ProgressMarker::Units)
        m_s.engine.seekToFraction(ProgressMarker::fraction(target));
    changed();
}

void Sequencer::jumpBack15()
{
    if (m_gate->deferWhileBusy([this] { jumpBack15(); }))
        return;
    if (m_s.engine.activity() != AudioEngine::Activity::Playing && !m_state.paused())
        return;
    const double d = m_s.engine.duration();
    if (d <= 0)
        return;
    // The jump back stops at the beginning: 10 s into a dance gives -5 s, so the seek goes to 0.
    const double target = ProgressMarker::Units * (ProgressMarker::fraction(m_state.progressMarker) * d - 15) / d;
    m_s.engine.seekToFraction(target > 0 ? ProgressMarker::fraction(target) : 0.0);
    changed();
}

void Sequencer::dropOnNowPlaying(const QString& displayName)
{
    if (m_gate->deferWhileBusy([this, displayName] { dropOnNowPlaying(displayName); }))
        return;
    m_state.stoppedShown = false;
    m_state.showMessage.clear();
    const int index = lookUp(displayName);
    // The stop must settle before the line changes, because its bookkeeping reads the line and
    // would otherwise book the dropped dance in place of the old one.
    stop();
    m_gate->whenSettled([this, displayName, index] {
        m_line->set(displayName);
        play();
        // playStarted books only a queued-up dance that is at the top of the Program, so a dropped
        // one is booked here.
        m_gate->whenSettled([this, index] {
            m_book->record(m_state.nowPlaying);
            m_book->addPlayedEarlier(m_state.nowPlaying);
            m_book->markPlayed(index);
            m_progress->start();
            Q_EMIT searchFocusRequested();
            changed();
        });
    });
}

void Sequencer::replayPlayed(const QString& displayName)
{
    if (m_gate->deferWhileBusy([this, displayName] { replayPlayed(displayName); }))
        return;
    Session& session = m_s.session;
    // A dance started twice in a row (a restart, the whole dance after its
    // teaser) is one play: replaying it twice would take it as taught.
    if (!session.eveningPlayed().isEmpty() && session.eveningPlayed().last() == displayName) {
        // The line is still written, so the new running log keeps the repeated start although the
        // dance is not replayed.
        m_s.runningLog.append(displayName);
        return;
    }
    // Nothing plays on by itself after the replay: the last dance waits,
    // silent and stopped, for the programmer.
    const auto leaveStopped = [this] {
        m_s.engine.stopAndReloadAtMarker();
        m_state.started = false;
        m_pause->cancel();
        changed();
    };
    m_s.queue.insertTopRow(displayName);
    if (m_s.queue.row(0) == displayName) {
        // The advance does the bookkeeping of the entry and then calls leaveStopped; in the
        // refused case below both are done by hand.
        m_advance->run(leaveStopped);
        return;
    }
    // The Program refuses a name the open database does not hold; the
    // evening's lists keep it all the same, as the advance would.
    m_line->set(displayName);
    if (kindOf(m_state.nowPlaying) != Kind::ShownMessage)
        m_book->record(m_state.nowPlaying);
    m_book->addPlayedEarlier(m_state.nowPlaying);
    leaveStopped();
}
