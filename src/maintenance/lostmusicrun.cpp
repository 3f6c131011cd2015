#include "maintenance/lostmusicrun.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

bool cancelled(const LostMusicRun::Hooks& hooks)
{
    return hooks.cancel && hooks.cancel->load(std::memory_order_relaxed);
}

void progress(const LostMusicRun::Hooks& hooks, double fraction)
{
    if (hooks.onProgress)
        hooks.onProgress(fraction);
}

// A name the search never finds: "?" stands for letters the database could not hold.
bool unsearchable(const QString& fileName)
{
    return fileName.isEmpty() || fileName.contains(u'?');
}

// Which records have their music file in their Folder (a file whose name
// equals Filename, letter case aside, as on the system the database was
// written on)? Until the one existence test of the program is in place, a
// small one of its own.
//
// A database has few folders for many dances: the records are taken folder
// by folder, each folder is mapped and read once (a listing costs the disk
// far less than a look-up per dance), and a dance costs a binary search in
// its folder's names. The buffers are reused from folder to folder.
class FolderCheck {
public:
    FolderCheck(const PathMapper& paths, const std::vector<LostMusicRecord>& records)
        : m_paths(paths)
        , m_records(records)
    {
    }

    // Marks those of `indexes` (records of the stored folder `folder`) whose file is not there.
    void check(const QString& folder, const std::vector<int>& indexes, std::vector<char>& missing)
    {
        list(folder);
        const auto names = m_names.begin();
        const auto namesEnd = names + static_cast<std::ptrdiff_t>(m_count);
        for (const int i : indexes) {
            MusicIndex::keyInto(m_records[static_cast<std::size_t>(i)].filename, m_key);
            if (!std::binary_search(names, namesEnd, m_key))
                missing[static_cast<std::size_t>(i)] = 1;
        }
    }

private:
    // The sorted keys of the files in a folder into m_names[0, m_count); none
    // when it cannot be read.
    void list(const QString& stored)
    {
        m_count = 0;
        const QByteArray path = QFile::encodeName(m_paths.folderToNative(stored));
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!dir) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                // A link counts as the file it names.
                struct stat st {};
                if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                    continue;
            } else if (entry->d_type != DT_REG) {
                continue;
            }
            if (m_count == m_names.size())
                m_names.emplace_back();
            MusicIndex::keyOfFileSystemName(entry->d_name, m_names[m_count++]);
        }
        ::closedir(dir);
        std::sort(m_names.begin(), m_names.begin() + static_cast<std::ptrdiff_t>(m_count));
    }

    const PathMapper& m_paths;
    const std::vector<LostMusicRecord>& m_records;
    std::vector<std::string> m_names; // the first m_count are the folder's
    std::size_t m_count = 0;
    std::string m_key;
};

// Marks every record whose file is not in its folder; false when cancelled.
// With many folders a second thread reads half of them: reading folders
// waits mostly on the system, and the search should not keep the user
// waiting on one core.
bool markMissing(const PathMapper& paths, const std::vector<LostMusicRecord>& records, std::vector<char>& missing,
                 const LostMusicRun::Hooks& hooks)
{
    QHash<QString, std::vector<int>> byFolder;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LostMusicRecord& record = records[i];
        if (unsearchable(record.filename) || record.folder.contains(u'?'))
            missing[i] = 1;
        else
            byFolder[record.folder].push_back(static_cast<int>(i));
    }
    std::vector<std::pair<QString, std::vector<int>>> groups;
    groups.reserve(static_cast<std::size_t>(byFolder.size()));
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it)
        groups.emplace_back(it.key(), std::move(it.value()));

    const std::size_t half = groups.size() >= 64 ? groups.size() / 2 : groups.size();
    std::thread helper;
    if (half < groups.size()) {
        helper = std::thread([&] {
            FolderCheck check(paths, records);
            for (std::size_t g = half; g < groups.size() && !cancelled(hooks); ++g)
                check.check(groups[g].first, groups[g].second, missing);
        });
    }
    FolderCheck check(paths, records);
    for (std::size_t g = 0; g < half && !cancelled(hooks); ++g) {
        check.check(groups[g].first, groups[g].second, missing);
        progress(hooks, 0.5 * static_cast<double>(g + 1) / static_cast<double>(half));
    }
    if (helper.joinable())
        helper.join();
    return !cancelled(hooks);
}

} // namespace

LostMusicOutcome LostMusicRun::run(const Input& input, const Hooks& hooks)
{
    LostMusicOutcome outcome;
    const auto count = input.records.size();

    // First every record's own folder, then one walk for the files still missing.
    std::vector<char> missing(count, 0);
    if (!markMissing(input.paths, input.records, missing, hooks)) {
        outcome.cancelled = true;
        return outcome;
    }
    std::unordered_set<std::string> wanted;
    for (std::size_t i = 0; i < count; ++i) {
        if (!missing[i])
            continue;
        ++outcome.missing;
        if (!unsearchable(input.records[i].filename))
            wanted.insert(MusicIndex::key(input.records[i].filename));
    }
    progress(hooks, 0.5);

    MusicIndex index;
    if (!wanted.empty()) {
        MusicIndex::Hooks walkHooks;
        walkHooks.cancel = hooks.cancel;
        walkHooks.onError = hooks.onError;
        walkHooks.onProgress = [&hooks](double fraction) {
            progress(hooks, 0.5 + 0.5 * fraction);
        };
        index = MusicIndex::build(input.startingDir, wanted, walkHooks);
        if (index.cancelled()) {
            outcome.cancelled = true;
            return outcome;
        }
    }

    QHash<QString, QString> stored; // many finds share a directory
    for (std::size_t i = 0; i < count; ++i) {
        if (!missing[i])
            continue;
        const LostMusicRecord& record = input.records[i];
        const QString found =
            unsearchable(record.filename) ? QString() : index.findKey(MusicIndex::key(record.filename));
        if (found.isNull()) {
            outcome.notFoundLines.append(notFoundEntry(record, input.startingDirShown));
            continue;
        }
        auto folder = stored.find(found);
        if (folder == stored.end())
            folder = stored.insert(found, storedFolder(input.paths, found));
        outcome.finds.push_back(LostMusicFind{static_cast<int>(i), *folder});
    }
    progress(hooks, 1.0);
    return outcome;
}

QStringList LostMusicRun::notFoundEntry(const LostMusicRecord& record, const QString& startingDirShown)
{
    return {QLatin1Char('"') + record.filename + QLatin1Char('"'),
            QLatin1String("\"wasn't found here: ") + record.folder + QLatin1String(" or anywhere else under: ") +
                startingDirShown + QLatin1Char('"'),
            QString()};
}

QString LostMusicRun::storedFolder(const PathMapper& paths, const QString& nativeDir)
{
    QString stored = paths.folderToStored(nativeDir);
    // "C:\" becomes "C:"; the root "\" alone stays, as nothing would name it.
    if (stored.size() > 1 && stored.endsWith(u'\\'))
        stored.chop(1);
    return stored;
}
