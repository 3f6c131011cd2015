/*
 * Plays the programmer's part from a timer on the UI thread. start presses Play and sets the timer
 * going; tick then counts quarter seconds and uses the count to choose the gestures, so their
 * schedule is fixed, while the state of the player and the room in the Program decide whether some
 * of them happen. The gestures run through timed, which adds their cost to a table kept by action
 * name. Dances are counted apart from this, from the sequencer's signal.
 */
#include "eveningscript.h"

#include "audio/audioengine.h"
#include "evening/evening.h"
#include "playback/sequencer.h"
#include "playback/specialentries.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"
#include "selector/selector.h"
#include "threadcpu.h"

#include <algorithm>
#include <iterator>

namespace {

// Keystrokes as a programmer types them: names' beginnings (a jump), words
// inside names and comments, a head-and-part search, and the box emptied.
const char* const Keystrokes[] = {
    "H",    "HO",     "HOR",   "HORA", "",    "*K",   "*KO", "*KOL", "*KOLO", "",        "?M",  "?MI",
    "?MIX", "?MIXER", "",      "S",    "S*",  "S*BA", "",    "*?T",  "*?TE",  "*?TEACH", "",    "M",
    "MA",   "MAY",    "MAYIM", "",     "*ÇI", "*ÇIF", "",    "D*",   "D*O",   "",        "?\"", "",
};

} // namespace

EveningScript::EveningScript(Evening& evening, QStringList musicDances, QObject* parent)
    : QObject(parent)
    , m_evening(evening)
    , m_musicDances(std::move(musicDances))
{
    // tick divides its step count by 4 to get seconds, so this interval has to stay a quarter of a
    // second.
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, &EveningScript::tick);
    connect(&m_evening.sequencer(), &Sequencer::danceCounted, this, [this] { ++m_starts; });
}

// Restarts the schedule only: the times, the dance count and the places in the keystroke and music
// lists carry on from an earlier run.
void EveningScript::start()
{
    m_step = 0;
    timed("Play (F1)", [this] { m_evening.sequencer().play(); });
    m_timer.start();
}

void EveningScript::stop()
{
    m_timer.stop();
}

// Runs the action at once, so lambdas may capture the caller's locals by reference. The marker is
// called before the clocks start and its cost stays out of the figures. Work that the action
// leaves to the event loop is not counted either. The first use of a name creates its entry with
// zeros.
template <typename Action> void EveningScript::timed(const char* name, Action action)
{
    const QString what = QString::fromLatin1(name);
    if (m_marker)
        m_marker(what);
    QElapsedTimer clock;
    clock.start();
    const double cpu = threadCpuMs();
    action();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    ActionTimes& times = m_times[what];
    times.cpuMs += threadCpuMs() - cpu;
    ++times.count;
    times.totalMs += ms;
    times.longestMs = std::max(times.longestMs, ms);
}

// Step 13, for example, is quarter 1 of second 3, where a pause is due; step 17 is the same
// quarter of second 4, where it is resumed.
void EveningScript::tick()
{
    // One gesture at a time, as a programmer makes them: each quarter of a
    // second has its own kind, and a second's number picks the gestures.
    const int quarter = m_step % 4;
    const int second = m_step / 4;
    ++m_step;
    Sequencer& sequencer = m_evening.sequencer();
    const SequencerState& state = sequencer.state();
    switch (quarter) {
    case 0:
        search();
        keepPlaying();
        break;
    case 1:
        // Pause needs sound playing and no teaser under way. If it was skipped, second 4 finds
        // nothing paused and falls to the last test, where 4 % 3 is 1, so a dance is dropped
        // instead.
        if (second % 12 == 3 && m_evening.engine().activity() == AudioEngine::Activity::Playing &&
            state.teaserPhase == SequencerState::TeaserPhase::None)
            timed("Pause (F8)", [&sequencer] { sequencer.togglePause(); });
        else if (second % 12 == 4 && state.paused())
            timed("Resume (F8)", [&sequencer] { sequencer.togglePause(); });
        else if (second % 3 == 1)
            dropMusic();
        break;
    case 2:
        programEdit(second);
        break;
    default:
        holderEdit(second);
        break;
    }
}

// The first match wins, so the order matters: second 35 fits both the STOP (35 % 20 is 15) and the
// drag (35 % 6 is 5), and drops the STOP. Some seconds, such as 0 and 1, match nothing.
void EveningScript::programEdit(int second)
{
    ProgramQueue& program = m_evening.program();
    if (second % 20 == 10)
        dropSpecial(SpecialEntries::Teaser, 0);
    else if (second % 20 == 15)
        dropSpecial(SpecialEntries::Stop, 1);
    else if (second % 6 == 2)
        timed("Move in Program", [&program] { program.MoveWithinProgram(8, 20); });
    else if (second % 6 == 5)
        timed("Drag out of Program", [&program] { program.move_up_queue(25); });
    else if (second % 12 == 7)
        timed("Program to Holder", [this] { m_evening.queueEditor().programToHolder(27, 3); });
    else if (second % 12 == 9)
        markAndDelete();
}

// Saving comes last and gives way to the moves: seconds 0, 10 and 15 save, but second 5 drags and
// second 20 moves. At second 7 entries come back from the Holder a quarter second after others
// went there.
void EveningScript::holderEdit(int second)
{
    Holder& holder = m_evening.holder();
    if (second % 6 == 2)
        timed("Move in Holder", [&holder] { holder.moveWithinHolder(2, 20); });
    else if (second % 6 == 5)
        timed("Drag out of Holder", [&holder] { holder.RemoveFromHolder(holder.positionOfRow(10)); });
    else if (second % 12 == 7)
        timed("Holder to Program", [this] { m_evening.queueEditor().holderToProgram(4, 26); });
    else if (second % 5 == 0)
        timed("Save queue files", [this] { m_evening.queueFiles().SaveQueueFiles(); });
}

void EveningScript::search()
{
    // The texts include letters outside ASCII, such as Ç, which need decoding as UTF-8 to arrive
    // as one character.
    const QString text = QString::fromUtf8(Keystrokes[m_nextSearch]);
    m_nextSearch = (m_nextSearch + 1) % static_cast<int>(std::size(Keystrokes));
    timed("Search keystroke", [this, &text] { m_evening.selector().setSearchText(text); });
}

void EveningScript::keepPlaying()
{
    // Waiting at a STOP (or anything else that ended play): Play after two seconds.
    const SequencerState& state = m_evening.sequencer().state();
    // A pending delayed start means the player will go on by itself, so it does not count as
    // waiting; neither does a pause or a teaser.
    const bool waiting = !state.started && !state.paused() && state.teaserPhase == SequencerState::TeaserPhase::None &&
                         !state.delayedStartPending;
    // The check runs once a second, and a single one that finds the player busy sets the count
    // back to 0. Play therefore needs two waiting checks in a row, and two more before it is tried
    // again.
    m_waitingAtStop = waiting ? m_waitingAtStop + 1 : 0;
    if (m_waitingAtStop >= 2) {
        m_waitingAtStop = 0;
        timed("Play (F1)", [this] { m_evening.sequencer().play(); });
    }
}

void EveningScript::dropMusic()
{
    // An empty list would also make the modulo below divide by zero.
    if (m_musicDances.isEmpty())
        return;
    ProgramQueue& program = m_evening.program();
    const QString name = m_musicDances[m_nextMusic];
    // The turn advances even when the Program is full, so that dance is passed over until the list
    // comes round again.
    m_nextMusic = (m_nextMusic + 1) % static_cast<int>(m_musicDances.size());
    if (program.count() >= ProgramQueue::Capacity)
        return;
    timed("Drop into Program", [&program, &name] { program.InsertIntoProgram(2, program.entryFor(name)); });
}

// Marks are set outside timed, so the figure covers the delete alone.
void EveningScript::markAndDelete()
{
    ProgramQueue& program = m_evening.program();
    Holder& holder = m_evening.holder();
    program.toggleMark(22, false);
    program.toggleMark(24, true);
    holder.toggleMark(5, false);
    timed("Delete marked", [this] { m_evening.queueEditor().deleteMarked(); });
}

// A full Program is left as it is and no time is recorded.
void EveningScript::dropSpecial(const QString& entry, int row)
{
    ProgramQueue& program = m_evening.program();
    if (program.count() >= ProgramQueue::Capacity)
        return;
    timed(entry == SpecialEntries::Teaser ? "Drop TEASER" : "Drop STOP",
          [&program, &entry, row] { program.InsertIntoProgram(row, program.entryFor(entry)); });
}
