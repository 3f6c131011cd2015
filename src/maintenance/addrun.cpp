/*
 * Turns a directory tree or a list of imported files into new dance records, without touching the
 * live table. The work has two passes: first a list of steps is made, by Walk for a group add or
 * as one single step for an import, then Runner takes the steps in order. Runner measures each
 * file, tests it against an index of known dances, tags its name and collects the results in a
 * batch that flush() hands over. The index grows with each added dance, so later files are
 * compared with earlier ones of the same run. Walk and Runner poll the same cancel flag.
 */
#include "maintenance/addrun.h"

#include "database/dbproblemlog.h"
#include "maintenance/danceindex.h"
#include "maintenance/dropcheck.h"
#include "maintenance/duplicatetags.h"
#include "maintenance/fileduplicatetest.h"
#include "maintenance/lengthsahead.h"
#include "maintenance/lostmusicrun.h"
#include "maintenance/musicfolder.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/fileexistence.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

namespace {

// One directory of the walk, in the order the run takes them: its music
// files, or the mark that it could not be entered.
struct Step {
    // Empty for an import, where `files` holds whole paths; Runner tests this to tell the two
    // modes apart.
    QString nativeDir;
    // The same directory as the database writes it. It stays empty for an import, whose files may
    // come from different directories, and is then worked out per file.
    QString storedDir;
    QStringList files; // names, or native paths for the import
    bool unreadable = false;
};

QString nativeJoin(const QString& dir, const QString& name)
{
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

// The same for stored paths: "D:\" and "a.mp3" give "D:\a.mp3", while "D:\Folk" gets the backslash
// added.
QString storedJoin(const QString& storedDir, const QString& name)
{
    return storedDir.endsWith(u'\\') ? storedDir + name : storedDir + u'\\' + name;
}

class Walk {
public:
    Walk(const AddRun::Input& input, const std::atomic<bool>* cancel)
        : m_input(input)
        , m_cancel(cancel)
    {
    }

    std::vector<Step> steps;

    // Adds the step of this directory before going into its subdirectories, which gives the
    // depth-first order.
    void directory(const QString& nativeDir, bool isTop)
    {
        // Leaves the list of steps short. That does no harm, as Runner finds the same flag set
        // before its first file.
        if (m_cancel && m_cancel->load())
            return;
        QDir dir(nativeDir);
        // The canonical path resolves links, so a directory reached by two routes is walked once
        // and a link to a parent cannot recurse forever. It is empty when the path does not exist,
        // and then nothing is remembered.
        const QString canonical = QFileInfo(nativeDir).canonicalFilePath();
        if (!canonical.isEmpty()) {
            if (m_seen.contains(canonical))
                return; // a link back into the tree
            m_seen.insert(canonical);
        }
        Step step;
        step.nativeDir = nativeDir;
        step.storedDir = LostMusicRun::storedFolder(m_input.paths, nativeDir);
        // The top directory is exempt, as the user chose it: its files are judged one by one in
        // oneFile(). An unreadable subdirectory gets a step without files and is not descended
        // into.
        if (!isTop && (!dir.isReadable() || !AddRun::holdable(dir.dirName()))) {
            step.unreadable = true;
            steps.push_back(std::move(step));
            return;
        }
        step.files = MusicFolder::files(nativeDir);
        steps.push_back(std::move(step));
        if (!m_input.subfolders)
            return;
        // Hidden directories are walked too; "." and ".." have to be left out or the walk would
        // revisit itself and its parent.
        const QStringList subdirectories =
            dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : subdirectories)
            directory(nativeJoin(nativeDir, name), false);
    }

private:
    const AddRun::Input& m_input;
    const std::atomic<bool>* m_cancel;
    QSet<QString> m_seen;
};

class Runner {
public:
    Runner(const AddRun::Input& input, const AddRun::Hooks& hooks)
        : m_input(input)
        , m_hooks(hooks)
        , m_index(input.table)
        , m_log(input.logPath, m_unusedClock)
    {
    }

    // Returns early on cancel or a full table, in both cases after a flush, so that dances found
    // up to then are still handed over.
    AddRun::Summary run(const std::vector<Step>& steps)
    {
        // One entry for every file, in the order of the loop below. A file that cannot be held
        // gets an empty path instead of being dropped, because oneFile() finds its length by
        // position: after a directory of 2 files, the first file of the next has position 2.
        std::vector<QString> paths;
        for (const Step& step : steps) {
            for (const QString& file : step.files) {
                const QString path = step.nativeDir.isEmpty() ? file : nativeJoin(step.nativeDir, file);
                paths.push_back(holdablePath(step, file) ? path : QString());
            }
        }
        m_batch.filesTotal = static_cast<int>(paths.size());
        // A negative setting means one thread per core, and at least one; 0 is passed on as it is.
        const int threads =
            m_hooks.measureThreads < 0 ? std::max(1, QThread::idealThreadCount()) : m_hooks.measureThreads;
        LengthsAhead lengths(std::move(paths), m_hooks.measure, threads, m_hooks.cancel);
        // Points to a local object, so oneFile() may be called only from within this method.
        m_lengths = &lengths;
        AddRun::Summary summary;
        for (const Step& step : steps) {
            if (step.unreadable) {
                unreadable(step);
                continue;
            }
            for (const QString& file : step.files) {
                if (cancelled()) {
                    summary.cancelled = true;
                    flush();
                    return summary;
                }
                // The file that met the full table is not counted as done.
                if (!oneFile(step, file)) {
                    summary.limitReached = true;
                    flush();
                    return summary;
                }
                // Has to come after oneFile(), which uses the count as the position of the current
                // file.
                ++m_batch.filesDone;
                // A batch size of 0 or less acts as 1. With the default of 64, a directory of 150
                // files is delivered as 64, 64 and 22.
                if (++m_inBatch >= std::max(1, m_hooks.batchFiles))
                    flush();
            }
            flush();
        }
        flush();
        return summary;
    }

private:
    // A clock is needed only for a header line, and the run is given its own.
    class NoClock final : public Clock {
    public:
        QDateTime now() const override { return {}; }
        bool uses24HourFormat() const override { return true; }
    };

    bool cancelled() const { return m_hooks.cancel && m_hooks.cancel->load(); }

    // A failed write does not stop the run; it is only noted in the batch for the receiver to
    // report.
    void log(const QStringList& lines)
    {
        if (!m_log.append(lines))
            m_batch.logFailed = true;
    }

    // Flushed at once, so the message reaches the user before the next directory is worked on.
    void unreadable(const Step& step)
    {
        log(QStringList{m_input.logHeader} + AddRun::unreadableDirectoryLines(step.storedDir));
        m_batch.messages.append(AddRun::unreadableDirectoryMessage());
        flush();
    }

    // The header and the explanation are written for the first missing file only; each file then
    // adds an empty line and its own line.
    void missing(const QString& storedPath)
    {
        QStringList lines;
        if (!m_headingWritten) {
            lines.append(m_input.logHeader);
            lines.append(AddRun::missingHeading());
            m_headingWritten = true;
        }
        lines.append(QString());
        lines.append(AddRun::missingLine(storedPath));
        log(lines);
        ++m_batch.missing;
    }

    // Whether the stored path of a step's file can be held (the run measures only those).
    bool holdablePath(const Step& step, const QString& entry) const
    {
        if (!step.nativeDir.isEmpty())
            return AddRun::holdable(storedJoin(step.storedDir, entry));
        const QFileInfo info(entry);
        return AddRun::holdable(storedJoin(LostMusicRun::storedFolder(m_input.paths, info.path()), info.fileName()));
    }

    // False when the table is full and the run must stop.
    bool oneFile(const Step& step, const QString& entry)
    {
        // Group add: `entry` is a name in the step's directory; import: a native path.
        QString nativePath;
        QString nativeDir = step.nativeDir;
        QString fileName = entry;
        if (nativeDir.isEmpty()) {
            const QFileInfo info(entry);
            nativePath = entry;
            nativeDir = info.path();
            fileName = info.fileName();
        } else {
            nativePath = nativeJoin(nativeDir, entry);
        }
        const QString storedDir =
            step.nativeDir.isEmpty() ? LostMusicRun::storedFolder(m_input.paths, nativeDir) : step.storedDir;
        const QString storedPath = storedJoin(storedDir, fileName);
        // A file name that leaves nothing to display is treated as missing, since a dance needs a
        // name.
        const QString name = DropCheck::displayNameOf(fileName).trimmed();
        if (!AddRun::holdable(storedPath) || name.isEmpty() || !QFileInfo(nativePath).isFile()) {
            missing(storedPath);
            return true;
        }

        double length = m_lengths->get(static_cast<std::size_t>(m_batch.filesDone));
        // A length of exactly 0 counts as measured; only a negative one marks a failure.
        const bool measured = length >= 0;
        if (!measured)
            length = 0; // what the update screen and the duplicate test measure again

        FileCandidate candidate;
        candidate.folder = storedDir;
        candidate.fileName = fileName;
        candidate.length = length;
        candidate.retainExactDuplicates = m_input.retainExactDuplicates;
        // Lets the duplicate test measure a known dance when it needs to. Without a measure
        // function it answers -1, as for a file that cannot be measured.
        const LengthProbe probe = [this](const DanceRecord& dance) {
            return m_hooks.measure ? m_hooks.measure(m_input.paths.toNative(dance.Folder, dance.Filename)) : -1;
        };
        const FileTestResult test = testFileDuplicate(m_index, candidate, m_input.attributes, probe);
        if (test.verdict == FileVerdict::AlreadyAdded) {
            ++m_batch.alreadyAdded;
            return true;
        }
        // The remaining verdicts skip the file without a message or a count of their own.
        if (test.verdict != FileVerdict::New)
            return true;

        // Checked only once the file is known to be new, so a full table does not stop a run that
        // meets nothing but duplicates.
        if (m_added >= m_input.room)
            return false;
        const TagOutcome tag = TagDuplicateName(name, m_index, TagCaller::Run);
        // A refused tag costs only this file; the run goes on.
        if (tag.refused()) {
            m_batch.messages.append(tag.refusal);
            return true;
        }
        // Starts from the screen's values, then replaces what belongs to the single file or has to
        // start fresh for a new dance.
        DanceRecord record = m_input.attributes;
        record.DisplayName = tag.name;
        record.Filename = fileName;
        record.Folder = storedDir;
        record.Duration = length;
        record.LastPlayed = m_input.lastPlayed;
        record.Speed = 1.0;
        record.Volume = -1200;
        record.VideoFile.clear();
        record.CrossedOut = false;
        record.Matches = false;
        // The index takes the record before it is moved into the batch, as the move leaves it
        // emptied. From here on the next files are tested and tagged against this dance too.
        m_index.add(record);
        m_batch.added.push_back(std::move(record));
        if (!measured)
            ++m_batch.unmeasured;
        ++m_added;
        return true;
    }

    // Hands over the batch and starts a new one; does nothing when there is no news.
    void flush()
    {
        m_inBatch = 0;
        // A change of filesDone alone is enough to deliver, so progress moves on even through
        // files that are all skipped. `unmeasured` needs no test, as it comes with an added dance.
        const bool empty = m_batch.added.empty() && m_batch.messages.isEmpty() && m_batch.alreadyAdded == 0 &&
                           m_batch.missing == 0 && !m_batch.logFailed && m_batch.filesDone == m_deliveredDone;
        if (empty)
            return;
        m_deliveredDone = m_batch.filesDone;
        // The two file counts run through the whole run and are carried over; the other fields
        // restart at zero.
        AddRun::Batch next;
        next.filesDone = m_batch.filesDone;
        next.filesTotal = m_batch.filesTotal;
        // The new batch is in place before the receiver runs. Without a receiver the old one is
        // dropped.
        if (m_hooks.deliver)
            m_hooks.deliver(std::exchange(m_batch, std::move(next)));
        else
            m_batch = std::move(next);
    }

    const AddRun::Input& m_input;
    const AddRun::Hooks& m_hooks;
    DanceIndex m_index;
    // Declared before m_log, whose constructor is given it; members are set up in the order of
    // declaration.
    NoClock m_unusedClock;
    DbProblemLog m_log;
    AddRun::Batch m_batch;
    int m_inBatch = 0;
    int m_deliveredDone = 0;
    // Counts over the whole run, not per batch, as it is compared with the room at the start.
    int m_added = 0;
    bool m_headingWritten = false;
    LengthsAhead* m_lengths = nullptr;
};

} // namespace

AddRun::Summary AddRun::run(const Input& input, const Hooks& hooks)
{
    std::vector<Step> steps;
    // An empty top directory selects the import, which becomes one step without a directory.
    if (input.topDirectory.isEmpty()) {
        Step step;
        step.files = input.files;
        steps.push_back(std::move(step));
    } else {
        Walk walk(input, hooks.cancel);
        walk.directory(input.topDirectory, true);
        steps = std::move(walk.steps);
    }
    Runner runner(input, hooks);
    return runner.run(steps);
}

QStringList AddRun::missingHeading()
{
    return {QStringLiteral("The following name(s) are missing or have unsupported accents or letters."),
            QStringLiteral("They are shown in their 8-bit versions: foreign language letters are replaced"),
            QStringLiteral("with ?-marks, and unsupported accents replaced with ordinary letters."),
            QStringLiteral("Re-spell the filename or directory name with supported letter/accents in File Explorer, "
                           "then redo the Add Dances function.")};
}

QString AddRun::missingLine(const QString& storedPath)
{
    return QStringLiteral("File missing or has unsupported letters/accents in ") + storedPath;
}

QStringList AddRun::unreadableDirectoryLines(const QString& path)
{
    return {QStringLiteral("Invalid characters in the directory name: ") + path,
            QStringLiteral("Please re-spell the filename or directory name with supported letters/accents.")};
}

QString AddRun::unreadableDirectoryMessage()
{
    return QStringLiteral("A subdirectory with invalid characters was found and ignored.\n\nSee the end of "
                          "db_probs.txt.\n\nPlease re-spell the filename or directory name with supported "
                          "letters/accents");
}

// Encodes and decodes the text and compares: "é" comes back unchanged, while "ł" is not in code
// page 1252 and does not. A "?" would survive the round trip, but it also stands for replaced
// letters, so it is refused first.
bool AddRun::holdable(const QString& text)
{
    if (text.contains(u'?'))
        return false;
    return Cp1252::decode(Cp1252::encode(text)) == text;
}
