/*
 * Finds out by trial loads whether one dance or the whole output is in trouble, then tells the
 * user and hands back a verdict. Both entry points start with the same device check, a chain of
 * loads through the gate in which each answer either ends the chain or asks for the next record.
 * The verdict is given from inside a gate answer, after the waiting flag is lowered, so the
 * receiver may ask for a load of its own. Until then the player's operations stay queued at the
 * gate.
 */
#include "playback/loadtroubles.h"

#include "audio/audioengine.h"
#include "database/dancetable.h"
#include "database/dbproblemlog.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "playback/loadgate.h"
#include "playback/sequencercontext.h"
#include "session/session.h"

#include <QDir>

#include <algorithm>

LoadTroubles::LoadTroubles(SequencerContext& context, LoadGate& gate)
    : m_c(context)
    , m_gate(gate)
{
}

void LoadTroubles::invalidDuration(const QString& path, const QString& displayName, Done done)
{
    // A successful check leaves the trial dance in the engine, hence the second load of `path`.
    // Its result is not looked at: the notice and the report are about the record's length, not
    // about this load.
    checkDevice([this, path, displayName, done = std::move(done)](bool deviceOk) {
        // The check loaded other dances: this one comes back first.
        m_gate.load(path, [this, path, displayName, deviceOk, done](const AudioEngine::LoadResult&) {
            m_c.services.notices.noticeOn(
                path + QStringLiteral("\r") + QStringLiteral(" has an invalid duration.") + QStringLiteral("\r\r") +
                    QStringLiteral("If dance doesn't play, recheck dance database using Cntl-R and/or "
                                   "check the above-named file.") +
                    QStringLiteral("\r\n\r\n") +
                    QStringLiteral("Alternatively the external speaker may be disconnected or non-functioning."),
                true);
            // loadFailed() reads this flag and then leaves out its own "unknown problem" message,
            // so the user is not told twice.
            m_c.state.noticeShown = true;
            // Ending the program is offered only when none of the trial dances loaded; otherwise
            // the report follows directly.
            if (!deviceOk) {
                const bool quit = m_c.services.prompts.askYesNo(
                    QStringLiteral("If the error was caused by a speaker disconnecting ") +
                        QStringLiteral(
                            "and you've fixed the problem, click Yes below to TERMINATE the QuorvaPlayer, ") +
                        QStringLiteral("which will save your program queue. Then restart the QuorvaPlayer"),
                    Prompts::Default::Second);
                if (quit) {
                    // Leaves before the report, so db_probs.txt gets an entry only when the
                    // program carries on.
                    done(Verdict::Exit);
                    return;
                }
            }
            DbProblemLog log(QDir(m_c.services.programDir).filePath(QStringLiteral("db_probs.txt")),
                             m_c.services.clock);
            // A report that cannot be written costs a message, not the start: the verdict below is
            // the same either way.
            if (!log.appendReport({QStringLiteral("File may have bad format (invalid duration reported)."),
                                   QStringLiteral("file name: ") + path, QStringLiteral("dance name:") + displayName,
                                   QString()}))
                m_c.services.prompts.message(QStringLiteral(
                    "Cannot write db_probs.txt. File locked, read-only, or another program is accessing this file"));
            done(Verdict::CarryOn);
        });
    });
}

void LoadTroubles::loadFailed(const QString& path, Done done)
{
    checkDevice([this, path, done = std::move(done)](bool deviceOk) {
        SequencerState& state = m_c.state;
        Prompts& prompts = m_c.services.prompts;
        if (deviceOk) {
            // While this flag is set, EndDetection still queues up the top entry but does not
            // start the pause timer.
            state.deviceProblem = true;
            if (!state.noticeShown)
                prompts.message(QStringLiteral("There is an unknown problem with ") + path);
            done(Verdict::CarryOn);
            return;
        }
        const bool carryOn = prompts.askYesNo(
            QStringLiteral("Can't play.  Make sure your speaker is still connected.  ") + QStringLiteral("\r\n\r\n") +
            QStringLiteral("Click YES to continue *after* you've fixed the speaker.  ") + QStringLiteral("\r\n\r\n") +
            QStringLiteral("If you can't fix the problem, then click NO to quit.  ") +
            QStringLiteral("Your program queue will be saved.  Then restart QuorvaPlayer later"));
        if (!carryOn) {
            done(Verdict::Exit);
            return;
        }
        // The verdict does not depend on the outcome of reopening; a nonzero code is shown in
        // developer mode only.
        const int code = AudioEngine::errorNumber(m_c.services.engine.reopenOutput());
        if (m_c.options.developerMode && code != 0)
            prompts.message(QStringLiteral("DEBUG: Error code from Init was: ") + QString::number(code));
        done(Verdict::CarryOn);
    });
}

// Succeeds at the first of the table's records 1 .. 10 whose file loads with a length.
void LoadTroubles::checkDevice(std::function<void(bool loads)> done)
{
    tryForDevice(1, std::move(done));
}

void LoadTroubles::tryForDevice(int index, std::function<void(bool loads)> done)
{
    const DanceTable& table = m_c.services.session.dances();
    // With 5 records the limit is min(10, 4) = 4, so records 1 to 4 are tried. With one record or
    // none, index 1 is already past the limit and the check fails without a load.
    if (index > std::min(10, table.count() - 1)) {
        done(false);
        return;
    }
    const QString path = m_c.services.paths.toNative(table[index].Folder, table[index].Filename);
    m_gate.load(path, [this, index, done = std::move(done)](const AudioEngine::LoadResult& result) {
        // The length is asked of the engine, which holds this trial dance only until the next
        // load, so it is read here in the answer. The next attempt raises the gate's waiting flag
        // again before the queue could be drained.
        if (result.fileFound && result.loaded() && m_c.services.engine.duration() > 0)
            done(true);
        else
            tryForDevice(index + 1, done);
    });
}
