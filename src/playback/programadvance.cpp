/*
 * Takes the top Program row to the now-playing line, has it started and books it. run() first
 * works off a stop or teaser row, then hands the dance's index to DanceStart; the rest happens in
 * a callback that, by outcome, calls finish(), failed() or neither. m_stopAfter is set early and
 * read again in that callback, so a second run() started in between would change how the first one
 * ends. The callback also uses this object, which must live until then.
 */
#include "playback/programadvance.h"

#include "audio/audioengine.h"
#include "database/entrykind.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/textfile.h"
#include "playback/dancestart.h"
#include "playback/eveningbook.h"
#include "playback/nowplayingline.h"
#include "playback/pausecountdown.h"
#include "playback/sequencer.h"
#include "playback/sequencercontext.h"
#include "playback/sequencerqueue.h"
#include "playback/teaserrun.h"
#include "session/session.h"

#include <QDir>

using namespace Entry;

ProgramAdvance::ProgramAdvance(SequencerContext& context, DanceStart& start, PauseCountdown& pause, TeaserRun& teaser,
                               NowPlayingLine& line, EveningBook& book)
    : m_c(context)
    , m_start(start)
    , m_pause(pause)
    , m_teaser(teaser)
    , m_line(line)
    , m_book(book)
{
}

void ProgramAdvance::run(std::function<void()> then)
{
    SequencerQueue& queue = m_c.services.queue;
    SequencerState& state = m_c.state;
    const auto done = [then] {
        if (then)
            then();
    };
    m_pause.resetInterval();
    m_stopAfter = false;

    // With a stop entry, A and B in the top rows, the stop entry is moved out, A becomes row 0 and
    // is started with its sound held, and finish() then stops the engine.
    if (stopsPlay(queue.row(0))) {
        state.stoppedShown = true;
        m_stopAfter = true;
        // Only a dance behind it is taken at once; before another special
        // entry or nothing the stop entry itself comes to the line.
        if (playsMusic(kindOf(queue.row(1))))
            queue.move_up_queue(0);
    }
    // A teaser with nothing behind it skips this block and comes to the line like any other entry.
    if (queue.row(0) == Teaser && !queue.row(1).isEmpty()) {
        m_teaser.beginSnippet();
        queue.move_up_queue(0);
        // Special entries between the teaser and its dance are dropped, so the row taken below is
        // the dance itself.
        while (isSpecial(queue.row(0)))
            queue.move_up_queue(0);
        if (queue.row(0).isEmpty()) {
            // Only special entries followed: there is nothing to tease.
            m_pause.cancel();
            m_teaser.cancel();
            state.teaserInProgressShown = false;
            m_c.changed();
            done();
            return;
        }
    }

    m_line.set(queue.row(0));
    const QString line = state.nowPlaying;
    // An empty line books nothing, but finish() still ends the pause and, after a stop entry,
    // stops the engine.
    if (line.isEmpty()) {
        finish();
        done();
        return;
    }
    // Stays -1 for a CD track, which has no row in the dance table; later uses of the table check
    // the index against its bounds first.
    int index = -1;
    if (kindOf(line) == Kind::CdTrack) {
        state.lastPlayedText = QStringLiteral("cd playing");
        state.lastTaughtText = QStringLiteral("cd playing");
        state.fromLine = QStringLiteral("Compact Disk");
    } else {
        index = m_c.services.session.dances().FindDanceByName(line);
        if (index < m_c.services.session.dances().count())
            Q_EMIT m_c.sequencer.danceCounted(index);
    }
    // A dance that just failed to load although others load is not tried again.
    if (index == state.lastStartedIndex && state.deviceProblem) {
        // The entry is still booked and leaves the Program, so the next advance meets the one
        // behind it.
        book(index);
        finish();
        done();
        return;
    }
    const DanceStart::Sound sound = m_stopAfter ? DanceStart::Sound::Held : DanceStart::Sound::Play;
    m_start.start(index, sound, [this, index, done](DanceStart::Outcome outcome) {
        switch (outcome) {
        // Nothing is booked and the Program does not move, yet done() below still runs, so the
        // caller is not left waiting.
        case DanceStart::Outcome::Exit:
            break;
        case DanceStart::Outcome::Failed:
            failed(index);
            break;
        case DanceStart::Outcome::Done:
        case DanceStart::Outcome::Ended:
            // book() reads the now-playing line, so it comes before finish(), which moves the
            // Program up and announces the change.
            started(index);
            book(index);
            finish();
            break;
        }
        done();
    });
}

void ProgramAdvance::started(int index)
{
    if (index >= 0 && index < m_c.services.session.dances().count())
        Q_EMIT m_c.sequencer.tabStopsRequested(index);
    // Stored even when it lies outside the table, because run() compares the next entry's index
    // with it.
    m_c.state.lastStartedIndex = index;
}

// The start may have marked the line "  ----Bad File": the lists keep the mark.
void ProgramAdvance::book(int index)
{
    const QString entry = m_c.state.nowPlaying;
    // Only record() leaves out a shown message; the two calls below are made for it as well.
    if (kindOf(entry) != Kind::ShownMessage)
        m_book.record(entry);
    m_book.addPlayedEarlier(entry);
    m_book.markPlayed(index);
}

void ProgramAdvance::finish()
{
    // The started entry leaves its row only here, after booking; until then it is both on the line
    // and on top of the Program.
    m_c.services.queue.move_up_queue(0);
    Q_EMIT m_c.sequencer.histogramsRefreshRequested();
    m_pause.cancel();
    if (m_stopAfter) {
        m_c.state.started = false;
        m_c.services.engine.stopAndReloadAtMarker();
    }
    m_c.changed();
}

void ProgramAdvance::failed(int index)
{
    const DanceTable& table = m_c.services.session.dances();
    // An index outside the table gives an empty name, and the log still gets its three lines.
    const QString name = index >= 0 && index < table.count() ? table[index].DisplayName : QString();
    TextFile::appendLines(QDir(m_c.services.programDir).filePath(QStringLiteral("skipped_dance_log.txt")),
                          {m_c.services.clock.today().toString(QStringLiteral("M/d/yyyy")), name,
                           QStringLiteral("this printed in error handler part of stuff_for_timer4 function")});
    m_pause.cancel();
    if (m_stopAfter) {
        m_c.state.started = false;
        m_c.services.engine.stopAndReloadAtMarker();
    } else if (!(m_c.state.nowPlaying == Teaser && m_c.services.queue.row(1).isEmpty())) {
        m_c.services.prompts.message(
            QStringLiteral("Problem:  MP3 file may not exist.") + QStringLiteral("\r\n") +
            QStringLiteral("Speed or volume setting in database may be bad.") + QStringLiteral("\r\n") +
            QStringLiteral("It is also possible that one of the bass_aac.dll or bass_cd.dll file is "
                           "missing from the QuorvaPlayer directory.") +
            QStringLiteral("\r\n") + QStringLiteral("Skip to next dance"));
        // The failed entry never reached the evening list, so the list is
        // left as it is: its last entry is a dance that really played.
        m_c.services.queue.move_up_queue(0);
    } else {
        m_line.set(QString());
        m_c.services.queue.move_up_queue(0);
    }
    m_c.changed();
}
