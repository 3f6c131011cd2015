// The Sequencer's start of a dance and its advance to the next Program entry.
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
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Entry;

namespace {

const QString NextAfterPause =
    QStringLiteral("**Next dance will start after Pause time (no countdown on progress bar)**");

// Drops trailing white space only, so that BadFileMark follows the name directly; a text of
// nothing but spaces becomes empty.
QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

bool fileExists(const QString& path)
{
    // A path with a '?' counts as missing without asking the file system, and so does a folder, as
    // isFile() is false for it.
    return !path.contains(QLatin1Char('?')) && QFileInfo(path).isFile();
}

QString dateText(const QDateTime& date)
{
    return date.date().toString(QStringLiteral("M/d/yyyy"));
}

} // namespace

// Tells a bad file from a dead output: true as soon as one other dance loads with a positive
// length. The probe leaves its last file in the engine, so a caller must load its own dance again
// afterwards.
bool Sequencer::deviceCheck()
{
    const DanceTable& table = m_s.session.dances();
    // Records 1 to 10 at most are tried: a table of 4 gives 1 to 3, and an empty one gives last =
    // -1, so the loop is skipped and the result is false.
    const int last = std::min(10, table.count() - 1);
    for (int i = 1; i <= last; ++i) {
        const QString path = m_s.paths.toNative(table[i].Folder, table[i].Filename);
        if (!fileExists(path))
            continue;
        m_s.engine.dance_name(path);
        if (m_s.engine.dance_duration() > 0)
            return true;
    }
    return false;
}

// Starts the entry on the now-playing line. Index -1 means a CD track; any other index outside the
// table, or a record without folder and file name, only sets or clears a notice. Done means play
// was started, Ended that the entry is over without playing, Failed that the record's numbers are
// unusable, and Exit that the user chose to quit.
Sequencer::StartResult Sequencer::startDance(int index)
{
    AudioEngine& engine = m_s.engine;
    DanceTable& table = m_s.session.dances();
    const bool resuming = m_s.session.resuming();
    // Cleared at each start, so that the mark of an earlier dance does not keep secondTick() from
    // enabling the pause timer.
    m_state.deviceProblem = false;

    if (index == -1) {
        // What follows the prefix, the track number, goes to the engine in the place where a dance
        // passes its path.
        const QString track = m_state.nowPlaying.mid(CdTrackPrefix.size());
        engine.dance_name(track);
        m_state.prevDanceName = track;
        engine.play();
        m_state.progressMarker = 0;
        m_state.fromLine = QStringLiteral("Compact Disk");
        m_s.controls.showSpeed(1.0);
        m_state.started = true;
        if (!resuming)
            m_s.queue.saveQueueFiles();
        return StartResult::Done;
    }

    // The range test must come first, because the next condition reads table[index].
    const bool inTable = index >= 0 && index < table.count();
    if (!inTable || (table[index].Folder.isEmpty() && table[index].Filename.isEmpty())) {
        // The line names no dance of the open database: STOP, TEASER, a SHOW
        // message, an empty line or a dance of the other database. Nothing is
        // loaded: the dance before stays in the engine as it was.
        const QString& line = m_state.nowPlaying;
        // Row 0 is still the entry being started, since advance() removes it only after the start.
        // A SHOW message on the line therefore normally has its own SHOW entry on top.
        const QString top = m_s.queue.row(0);
        const bool expected = line == Stop || line == Announcements ||
                              (kindOf(line) == Kind::ShownMessage && (kindOf(top) == Kind::Show || top.isEmpty())) ||
                              (line == Teaser && (top.isEmpty() || top == Teaser));
        const auto evening = m_s.session.eveningDatabase();
        Notices& notices = m_s.notices;
        // An expected special entry clears the notice. Otherwise a change of database since the
        // evening began is named as the likely cause. Failing that, names pile up in front of a
        // notice still on screen: after "A is bad format or file moved", a second unknown line B
        // gives "B, A is bad format or file moved".
        if (expected)
            notices.noticeOff();
        else if (evening && *evening != m_s.session.database())
            notices.noticeOn(
                line + QStringLiteral(" cannot be played. ") +
                    QStringLiteral("If you switched databases, dance is not listed in this database, otherwise ") +
                    QStringLiteral("file is bad format or moved or renamed.") + QStringLiteral("\r\r") + NextAfterPause,
                true);
        else if (notices.visible() && notices.text().contains(QLatin1String("bad format or file moved")))
            notices.noticeOn(line + QStringLiteral(", ") + notices.text(), true);
        else
            notices.noticeOn(line + QStringLiteral(" is bad format or file moved or renamed.") +
                                 QStringLiteral("\r\r") + NextAfterPause,
                             true);
        return StartResult::Ended;
    }

    // A reference into the table: the corrections to Duration, Volume and Speed below change the
    // record itself.
    DanceRecord& record = table[index];
    // NaN or infinity would slip through the range corrections below or spoil them, so the start
    // ends before the engine is touched.
    if (!std::isfinite(record.Speed) || !std::isfinite(record.Duration))
        return StartResult::Failed;

    const QString path = m_s.paths.toNative(record.Folder, record.Filename);
    // Must be read before dance_name() replaces the engine's file name; it decides further down
    // whether the current tempo is kept.
    const bool sameFile = path == engine.get_file_name();
    engine.dance_name(path);
    m_state.prevDanceName = path;

    if (!fileExists(path)) {
        m_s.prompts.message(path + QStringLiteral("\r\n\r\n") + QStringLiteral("is missing: Fix database.") +
                            QStringLiteral("\r\n\r\n") +
                            QStringLiteral("** After pressing OK, next dance will start after Pause time **") +
                            QStringLiteral("\r\n") + QStringLiteral("   (Progress bar may not show countdown)"));
        // "Waltz   " becomes "Waltz  ----Bad File". advance() reads the line again after the start
        // and so sees the mark.
        setNowPlaying(rightTrimmed(m_state.nowPlaying) + BadFileMark);
        return StartResult::Ended;
    }

    if (record.Duration < 0) {
        const bool deviceOk = deviceCheck();
        // deviceCheck() may have loaded another dance, so this one is put back.
        engine.dance_name(path);
        m_s.notices.noticeOn(path + QStringLiteral("\r") + QStringLiteral(" has an invalid duration.") +
                                 QStringLiteral("\r\r") +
                                 QStringLiteral("If dance doesn't play, recheck dance database using Cntl-R and/or "
                                                "check the above-named file.") +
                                 QStringLiteral("\r\n\r\n") +
                                 QStringLiteral("Alternatively the external speaker may be disconnected or "
                                                "non-functioning."),
                             true);
        // Keeps the "unknown problem" box below from following this notice for the same trouble.
        m_state.noticeShown = true;
        if (!deviceOk) {
            const bool quit = m_s.prompts.askYesNo(
                QStringLiteral("If the error was caused by a speaker disconnecting ") +
                    QStringLiteral("and you've fixed the problem, click Yes below to TERMINATE the QuorvaPlayer, ") +
                    QStringLiteral("which will save your program queue. Then restart the QuorvaPlayer"),
                Prompts::Default::Second);
            if (quit) {
                // Set before the signal, as a directly connected slot runs inside the emit.
                m_s.session.setKeepRecoveryFiles(true);
                Q_EMIT exitRequested();
                return StartResult::Exit;
            }
        }
        // The report is a side matter: if it cannot be written the user is told, and the start
        // goes on.
        DbProblemLog log(QDir(m_s.programDir).filePath(QStringLiteral("db_probs.txt")), m_s.clock);
        if (!log.appendReport({QStringLiteral("File may have bad format (invalid duration reported)."),
                               QStringLiteral("file name: ") + path, QStringLiteral("dance name:") + record.DisplayName,
                               QString()}))
            m_s.prompts.message(QStringLiteral(
                "Cannot write db_probs.txt. File locked, read-only, or another program is accessing this file"));
    }

    // -1 means no length is awaited. Otherwise storeSettledDuration() fills in the record on a
    // later second tick, provided the same file is still in the engine.
    m_unsettledIndex = -1;
    // A stored 180 gives way to a settled 184.2. A stored length stays when the engine reports
    // zero or less, while a stored 0 takes whatever the engine settles on.
    if (record.Duration == 0 || engine.dance_duration() > 0) {
        // A header's estimate is not stored: the measured length is, once known.
        if (engine.durationSettled())
            record.Duration = engine.dance_duration();
        else
            m_unsettledIndex = index;
    }

    if (engine.dance_duration() < 0) {
        const bool deviceOk = deviceCheck();
        engine.dance_name(path);
        // Another dance loads, so the output works and the trouble lies with this file. The flag
        // stops secondTick() from enabling the pause timer and lets advance() skip a second start
        // of the same index.
        if (deviceOk) {
            m_state.deviceProblem = true;
            if (!m_state.noticeShown)
                m_s.prompts.message(QStringLiteral("There is an unknown problem with ") + path);
        } else {
            const bool carryOn = m_s.prompts.askYesNo(
                QStringLiteral("Can't play.  Make sure your speaker is still connected.  ") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("Click YES to continue *after* you've fixed the speaker.  ") +
                QStringLiteral("\r\n\r\n") + QStringLiteral("If you can't fix the problem, then click NO to quit.  ") +
                QStringLiteral("Your program queue will be saved.  Then restart QuorvaPlayer later"));
            if (!carryOn) {
                m_s.session.setKeepRecoveryFiles(true);
                Q_EMIT exitRequested();
                return StartResult::Exit;
            }
            const int code = engine.reinitOutput();
            if (m_options.developerMode && code != 0)
                m_s.prompts.message(QStringLiteral("DEBUG: Error code from Init was: ") + QString::number(code));
        }
    }

    // Loaded once more because the output may just have been reinitialised; play() then acts on
    // this dance whichever branch ran.
    engine.dance_name(path);
    m_state.prevDanceName = path;
    engine.play();
    // The marker belongs to the new dance from here: a stop at once leaves it at its start.
    m_state.progressMarker = 0;
    const int code = engine.errorCode();
    if (m_options.developerMode && code != 0) {
        m_s.prompts.message(QStringLiteral("DEBUG: Error code from play was: ") + QString::number(code));
        if (code == AudioEngine::ErrorHandle)
            setNowPlaying(rightTrimmed(m_state.nowPlaying) + BadFileMark);
    }

    // During a resume the dance runs at -4000, the bottom of the slider's range, and the slider is
    // left alone below because its setter would change the engine volume again.
    engine.dance_volume(resuming ? -4000 : record.Volume);
    engine.set_treb(0);
    engine.set_mid(0);
    engine.set_bass(0);
    engine.set_reverb(0);

    m_state.nowPlayingCaption = SequencerState::NowPlayingCaption;
    m_state.fromLine = m_options.fromLineChoreographer ? record.Choreographer : record.Country;
    // A stored -5000 becomes -4000 in the record. Outside a resume the slider's setter then hands
    // the corrected value to the engine, replacing the one given above. The clamped range fits a
    // 16-bit integer.
    record.Volume = static_cast<std::int16_t>(std::clamp<int>(record.Volume, -4000, 0));
    if (!resuming)
        m_s.controls.setVolumeSlider(record.Volume);

    // A restart of the same file keeps the tempo the controls hold; another file brings its
    // record's Speed.
    if (sameFile) {
        m_s.controls.reapplyTempo();
    } else {
        // 0 becomes 1.0 silently, 0.75 becomes 1.0 with a notice, 0.9 stays, and 1.3 is cut to
        // 1.2. A negative speed falls under the "too slow" case.
        if (record.Speed == 0) {
            record.Speed = 1.0;
        } else if (record.Speed <= 0.8) {
            record.Speed = 1.0;
            m_s.notices.noticeOn(QStringLiteral("Possible db error: speed too slow.  We reset to 100%.    If you want "
                                                "this very slow, adjust slider && hit Save Tempo"),
                                 true);
        } else if (record.Speed > 1.2) {
            record.Speed = 1.2;
        }
        m_s.controls.showSpeed(record.Speed);
    }

    m_s.runningLog.append(record.DisplayName);
    // The dates are read before advance() calls markPlayed(), so the panel gets what the record
    // held when the dance started.
    m_state.lastPlayedText = dateText(record.LastPlayed);
    // Only the day is compared with neverDate(); a dance not yet taught shows an empty text.
    m_state.lastTaughtText =
        record.LastTaught.date() == DanceRecord::neverDate().date() ? QString() : dateText(record.LastTaught);

    // From here secondTick() watches for the end of the dance. The returns with Ended, Failed or
    // Exit leave the flag as it was.
    m_state.started = true;
    if (!resuming)
        m_s.queue.saveQueueFiles();
    return StartResult::Done;
}

// Takes the top entry through its whole course: stop and teaser entries first, then the
// now-playing line, the start, the evening's records, and last its removal from the queue.
void Sequencer::advance()
{
    SequencerQueue& queue = m_s.queue;
    // progressTick() may have shortened the interval to the rest of a countdown, so the regular
    // one is restored.
    m_timer4->setInterval(timer4Interval());
    m_stopAfter = false;
    // Must differ from -1, which stands for a CD track.
    int index = -2; // not looked up yet

    // With STOP, Waltz queued, STOP is dropped and Waltz is started, then stopped again at the end
    // of this method, so it stands on the line at its start.
    if (stopsPlay(queue.row(0))) {
        m_state.stoppedShown = true;
        m_stopAfter = true;
        // Only a dance behind it is taken at once; before another special
        // entry or nothing the stop entry itself comes to the line.
        if (playsMusic(kindOf(queue.row(1))))
            queue.move_up_queue(0);
    }
    // With TEASER, a SHOW entry and Waltz queued, both special entries are dropped and Waltz plays
    // until teaserSnippetEnded() stops it. A TEASER with nothing behind it goes to the line like
    // any other entry.
    if (queue.row(0) == Teaser && !queue.row(1).isEmpty()) {
        m_teaserTimer1->setInterval(std::max(0, m_options.teaserPlaySeconds) * 1000);
        m_teaserTimer1->setEnabled(true);
        m_state.teaserPhase = SequencerState::TeaserPhase::Snippet;
        m_state.teaserInProgressShown = true;
        queue.move_up_queue(0);
        // Ends at an empty row only because that does not count as special.
        while (isSpecial(queue.row(0)))
            queue.move_up_queue(0);
        if (queue.row(0).isEmpty()) {
            // Only special entries followed: there is nothing to tease.
            m_timer4->setEnabled(false);
            // Takes back the teaser set up above and returns with the now-playing line unchanged.
            m_teaserTimer1->setEnabled(false);
            m_state.teaserPhase = SequencerState::TeaserPhase::None;
            m_state.teaserInProgressShown = false;
            changed();
            return;
        }
    }

    setNowPlaying(queue.row(0));
    // Read back from the state, not the queue, because a SHOW entry appears on the line in another
    // form.
    const QString line = m_state.nowPlaying;
    if (!line.isEmpty()) {
        if (kindOf(line) == Kind::CdTrack) {
            m_state.lastPlayedText = QStringLiteral("cd playing");
            m_state.lastTaughtText = QStringLiteral("cd playing");
            m_state.fromLine = QStringLiteral("Compact Disk");
            index = -1;
        } else {
            index = lookUp(line);
            if (index < m_s.session.dances().count())
                Q_EMIT danceCounted(index);
        }
        // A dance that just failed to load while others could is not tried again, which would
        // repeat its message box; the bookkeeping below still runs.
        if (!(index == m_state.lastStartedIndex && m_state.deviceProblem)) {
            const StartResult result = startDance(index);
            // Leaves the entry on top of the queue, so it is still there when the queue is saved
            // on exit.
            if (result == StartResult::Exit)
                return;
            // advanceFailed() does its own tidying, including the timer and the announcement, so
            // nothing below may run as well.
            if (result == StartResult::Failed) {
                advanceFailed(index);
                return;
            }
            // Checked again because a start that Ended may carry an index outside the table.
            if (index >= 0 && index < m_s.session.dances().count())
                Q_EMIT tabStopsRequested(index);
            m_state.lastStartedIndex = index;
        }
        // The start may have marked the line "  ----Bad File": the lists keep the mark.
        const QString started = m_state.nowPlaying;
        if (kindOf(started) != Kind::ShownMessage)
            recordEvening(started);
        addPlayedEarlier(started);
        markPlayed(index);
    }

    // Runs only now because startDance() compares the line with row 0. An empty queue gets here
    // too, with an empty line and no start.
    queue.move_up_queue(0);
    Q_EMIT histogramsRefreshRequested();
    // The timer serves one advance; secondTick() enables it again when the next dance ends.
    m_timer4->setEnabled(false);
    if (m_stopAfter) {
        // With the flag off, secondTick() does not take the stopped engine for a finished dance
        // and queue up the next entry.
        m_state.started = false;
        m_s.engine.stopdance(0);
    }
    changed();
}

// Logs the entry that startDance() refused and ends the advance without recording it as played.
void Sequencer::advanceFailed(int index)
{
    const DanceTable& table = m_s.session.dances();
    // Outside the table there is no record to name, so the log gets an empty line instead.
    const QString name = index >= 0 && index < table.count() ? table[index].DisplayName : QString();
    TextFile::appendLines(QDir(m_s.programDir).filePath(QStringLiteral("skipped_dance_log.txt")),
                          {m_s.clock.today().toString(QStringLiteral("M/d/yyyy")), name,
                           QStringLiteral("this printed in error handler part of stuff_for_timer4 function")});
    m_timer4->setEnabled(false);
    if (m_stopAfter) {
        m_state.started = false;
        m_s.engine.stopdance(0);
    } else if (!(m_state.nowPlaying == Teaser && m_s.queue.row(1).isEmpty())) {
        m_s.prompts.message(QStringLiteral("Problem:  MP3 file may not exist.") + QStringLiteral("\r\n") +
                            QStringLiteral("Speed or volume setting in database may be bad.") + QStringLiteral("\r\n") +
                            QStringLiteral("It is also possible that one of the bass_aac.dll or bass_cd.dll file is "
                                           "missing from the QuorvaPlayer directory.") +
                            QStringLiteral("\r\n") + QStringLiteral("Skip to next dance"));
        // The failed entry never reached the evening list, so the list is
        // left as it is: its last entry is a dance that really played.
        m_s.queue.move_up_queue(0);
    } else {
        // A lone TEASER is cleared from the line without a message box.
        setNowPlaying(QString());
        m_s.queue.move_up_queue(0);
    }
    changed();
}
