/*
 * Drives the rename window from open() to close(), with each disk operation split in two: a job
 * that works on a pool thread from captured copies, and a finishing function that shows messages
 * and changes the record on the UI thread. run() joins the halves through one watcher and one
 * stored continuation, so a single job can be under way at a time. open() leads to finishOpen(),
 * makeChange() to finishChange(), and m_open and m_busy decide which calls are accepted. m_dance
 * and m_caller are set as the check for opening begins and cleared when it fails or the window
 * closes.
 */
#include "maintenance/renameormove.h"

#include "audio/audioengine.h"
#include "database/dancerecord.h"
#include "maintenance/renameormovefile.h"
#include "platform/fileexistence.h"
#include "platform/prompts.h"

#include <QDir>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace {

const QString LogUnwritable =
    QStringLiteral("db_probs.txt cannot be written to. Please check if file is in use or locked");

// cleanPath drops a trailing slash except on the root, hence the test: "/music/" and "a.mp3" give
// "/music/a.mp3", while "/" gives "/a.mp3" and not "//a.mp3".
QString joinNative(const QString& directory, const QString& fileName)
{
    const QString folder = QDir::cleanPath(directory);
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

// The backslash form is used for messages and log lines; the disk is reached through the path
// mapper's native paths.
QString storedPath(const QString& storedFolder, const QString& fileName)
{
    return storedFolder + u'\\' + fileName;
}

} // namespace

RenameOrMove::RenameOrMove(AudioEngine& engine, Prompts& prompts, const PathMapper& paths, const DbProblemLog& log,
                           QObject* parent)
    : QObject(parent)
    , m_engine(engine)
    , m_prompts(prompts)
    , m_paths(paths)
    , m_log(log)
{
    // The continuation is moved out of m_then and busy is cleared before it is called, so it may
    // itself start another job without overwriting the function being executed. A future that
    // carries no result counts as the default Result: Missing, with no complaint about the log.
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        const QFuture<Result> future = m_watcher.future();
        const Result result = future.resultCount() > 0 ? future.result() : Result{};
        const auto then = std::exchange(m_then, {});
        setBusy(false);
        if (then)
            then(result);
    });
}

// A job still running finishes on its own: it holds copies only, and its
// answer goes nowhere once the watcher is gone.
RenameOrMove::~RenameOrMove() = default;

// Both jobs call this from the pool thread, so it must stay free of member state.
QString RenameOrMove::missingFileLine(const QString& path)
{
    return QStringLiteral("File missing or has unsupported letters/accents in ") + path;
}

QString RenameOrMove::oldFileName() const
{
    return m_dance ? m_dance->Filename : QString();
}

QString RenameOrMove::oldFolder() const
{
    return m_dance ? m_dance->Folder : QString();
}

QString RenameOrMove::oldDirectory() const
{
    return m_dance ? m_paths.folderToNative(m_dance->Folder) : QString();
}

// Cleaning first makes "/media/x/" and "/media/x" one entry. The mapper's order is kept, and "/"
// goes last unless the mapper already gave it.
QStringList RenameOrMove::driveRoots() const
{
    QStringList roots;
    for (const QString& root : m_paths.driveRoots()) {
        const QString clean = QDir::cleanPath(root);
        if (!roots.contains(clean))
            roots.append(clean);
    }
    if (!roots.contains(QStringLiteral("/")))
        roots.append(QStringLiteral("/"));
    return roots;
}

// Callers must have checked m_busy: a second run() would replace the continuation and the future
// of the first. The job may use only what it captured, since this object can be destroyed while it
// runs; `then` may use members, because it is called through the watcher.
void RenameOrMove::run(std::function<Result()> job, std::function<void(const Result&)> then)
{
    setBusy(true);
    m_then = std::move(then);
    // QPromise can only be moved; the shared pointer lets a copyable lambda hold it and keeps it
    // alive until the job has finished.
    auto promise = std::make_shared<QPromise<Result>>();
    m_watcher.setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, job = std::move(job)] {
        promise->addResult(job());
        promise->finish();
    });
}

void RenameOrMove::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged(busy);
}

void RenameOrMove::reportLogFailure(bool logWritten)
{
    if (!logWritten)
        m_prompts.message(LogUnwritable);
}

void RenameOrMove::open(DanceRecord& dance, Caller caller)
{
    // While the first check runs, m_open is still false although m_dance is set; m_busy is what
    // keeps a second open() from replacing the record then.
    if (m_open || m_busy)
        return;
    const QString native = m_paths.toNative(dance.Folder, dance.Filename);
    if (!m_engine.fileName().isEmpty() && m_engine.fileName() == native) {
        const AudioEngine::Activity activity = m_engine.activity();
        if (activity != AudioEngine::Activity::Stopped) {
            m_prompts.message(QStringLiteral("Cannot rename or move: File currently is playing"));
            return;
        }
        // The engine keeps a stopped dance open; it closes the file on its loader thread.
        m_engine.releaseFile();
    }
    // Set before the check has succeeded because finishOpen() reads both, and it clears them again
    // if the file is missing.
    m_dance = &dance;
    m_caller = std::move(caller);

    const PathMapper paths = m_paths;
    // A copy of its own lets the job append while m_log stays const; the header line is made here,
    // on the UI thread.
    DbProblemLog log = m_log;
    const QString header = m_log.headerLine();
    const QString folder = dance.Folder;
    const QString fileName = dance.Filename;
    run(
        [paths, log, header, folder, fileName]() mutable {
            Result result;
            if (!FileExistence::locate(paths, folder, fileName).isNull()) {
                // Here Same just means that the file was found; finishOpen() tests for Missing
                // alone.
                result.outcome = Outcome::Same;
                return result;
            }
            result.outcome = Outcome::Missing;
            result.logWritten = log.append(
                {header, QString(), missingFileLine(storedPath(folder, fileName)),
                 QStringLiteral("Please respell the file or directory name with supported letters/accent.")});
            return result;
        },
        [this](const Result& result) { finishOpen(result); });
}

// On Missing the caller's functions are not called, so its screen stays as it was. Otherwise the
// order is opening, m_open, hide, opened(): isOpen() is already true when the caller hides.
void RenameOrMove::finishOpen(const Result& result)
{
    if (result.outcome == Outcome::Missing) {
        m_prompts.message(
            QStringLiteral("The file name in the directory ") + m_dance->Folder +
            QStringLiteral(" is either missing or contains unsupported letters or accents.") + u'\n' +
            QStringLiteral("  (We were looking for '") + m_dance->Filename + QStringLiteral("')") +
            QStringLiteral("\n\n") + QStringLiteral("If missing: delete database entry and re-insert dance.") +
            QStringLiteral("\n\n") +
            QStringLiteral(
                "If an accent problem: Using the Add Accents button or Utilities/Available accent entry form,") +
            QStringLiteral(" change the file's spelling in File Explorer to use supported letters and accents.") +
            QStringLiteral("\n\n") + QStringLiteral("Another possibility is directories in the path are not found"));
        reportLogFailure(result.logWritten);
        // Cleared only after the message, whose text still reads the record.
        m_dance = nullptr;
        m_caller = {};
        return;
    }
    if (m_caller.opening)
        m_caller.opening();
    m_open = true;
    if (m_caller.hide)
        m_caller.hide();
    Q_EMIT opened();
}

// The tests run from the cheapest explanation to the rename itself, and the first that applies
// decides the outcome. Everything the job needs is copied first, so the record is not touched off
// the UI thread.
void RenameOrMove::makeChange(const QString& nativeDirectory, const QString& newFileName)
{
    if (!m_open || m_busy)
        return;
    const PathMapper paths = m_paths;
    DbProblemLog log = m_log;
    const QString header = m_log.headerLine();
    const QString folder = m_dance->Folder;
    const QString oldName = m_dance->Filename;
    const QString oldPath = m_paths.toNative(folder, oldName);
    const QString newPath = joinNative(nativeDirectory, newFileName);
    run(
        [paths, log, header, folder, oldName, oldPath, newPath, newFileName]() mutable {
            Result result;
            const QString located = FileExistence::locate(paths, folder, oldName);
            if (located.isNull()) {
                result.outcome = Outcome::Missing;
                result.logWritten = log.append({header, QString(), missingFileLine(storedPath(folder, oldName))});
                return result;
            }
            // Compared before the legality test, so pressing the button with nothing altered
            // closes the window quietly, even if the present name holds a character that a new
            // name may not.
            if (newPath == oldPath) {
                result.outcome = Outcome::Same;
                return result;
            }
            // Checked before the target is looked for: a name with "/" would look into another directory.
            if (!RenameOrMoveFile::isLegalFileName(newFileName)) {
                result.outcome = Outcome::Illegal;
                return result;
            }
            // This gives an early answer only. A file that appears at the target afterwards is
            // still caught by the rename, which reports TargetExists too.
            if (FileExistence::exists(newPath)) {
                result.outcome = Outcome::TargetExists;
                return result;
            }
            // Looked for again: the file may have gone while the target was looked for.
            const QString source = FileExistence::locate(oldPath);
            if (source.isNull()) {
                result.outcome = Outcome::OldGone;
                return result;
            }
            switch (RenameOrMoveFile::rename(source, newPath)) {
            case RenameOrMoveFile::Outcome::Renamed:
                result.outcome = Outcome::Renamed;
                break;
            case RenameOrMoveFile::Outcome::TargetExists:
                result.outcome = Outcome::TargetExists;
                break;
            case RenameOrMoveFile::Outcome::Refused:
                result.outcome = Outcome::Refused;
                break;
            }
            return result;
        },
        [this, nativeDirectory, newFileName, newPath](const Result& result) {
            finishChange(result, nativeDirectory, newFileName, newPath);
        });
}

void RenameOrMove::finishChange(const Result& result, const QString& nativeDirectory, const QString& newFileName,
                                const QString& newPath)
{
    // Built while the record still holds the old place, as the Renamed case overwrites both
    // fields.
    const QString oldPath = storedPath(m_dance->Folder, m_dance->Filename);
    switch (result.outcome) {
    case Outcome::Missing:
        // The window stays open.
        m_prompts.message(
            QStringLiteral("The file name in the directory ") + m_dance->Folder +
            QStringLiteral(" contains unsupported letters or accents.") + u'\n' +
            QStringLiteral("  (We were looking for '") + oldPath + QStringLiteral("')") + QStringLiteral("\n\n") +
            QStringLiteral("Using the Add Accents button or Utilities/Available accent entry form, ") +
            QStringLiteral("change the file's spelling in File Explorer to use supported letters and accents"));
        reportLogFailure(result.logWritten);
        return;
    case Outcome::Same:
        // Nothing to report and nothing to store: the window just closes, and `renamed` is not
        // called.
        break;
    case Outcome::TargetExists:
        m_prompts.message(newPath + u'\n' + QStringLiteral("already exists"));
        break;
    case Outcome::OldGone:
        m_prompts.message(oldPath + u'\n' + QStringLiteral("is not found in this directory"));
        break;
    case Outcome::Illegal:
    case Outcome::Refused:
        m_prompts.message(QStringLiteral("Cannot rename this dance. File permission problem, being played by another "
                                         "program, or illegal character?"));
        break;
    case Outcome::Renamed: {
        // Both fields are set before the callback, because the caller saves the record from inside
        // it.
        m_dance->Filename = newFileName;
        m_dance->Folder = storedFolderOf(nativeDirectory);
        if (m_caller.renamed)
            m_caller.renamed(QDir::cleanPath(nativeDirectory));
        break;
    }
    }
    close();
}

// The stored form has no trailing backslash, unless dropping it would name
// another directory ("\" for the root, which empty would turn into the
// program directory).
QString RenameOrMove::storedFolderOf(const QString& nativeDirectory) const
{
    const QString stored = m_paths.folderToStored(nativeDirectory);
    // "D:\Music\" becomes "D:\Music" if that maps back to the same native directory. A lone "\"
    // has size 1 and is returned unchanged.
    if (stored.size() > 1 && stored.endsWith(u'\\')) {
        const QString trimmed = stored.chopped(1);
        if (m_paths.folderToNative(trimmed) == QDir::cleanPath(nativeDirectory))
            return trimmed;
    }
    return stored;
}

void RenameOrMove::quit()
{
    // Refused while a job runs: finishChange() still needs m_dance, which close() sets to null.
    if (!m_open || m_busy)
        return;
    close();
}

// The state is cleared before anyone is told, so a slot on closed() already finds isOpen() false.
// The caller's functions are moved to a local first, since `show` is needed after m_caller has
// been emptied.
void RenameOrMove::close()
{
    m_open = false;
    m_dance = nullptr;
    const Caller caller = std::exchange(m_caller, {});
    Q_EMIT closed();
    if (caller.show)
        caller.show();
}
