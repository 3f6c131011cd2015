#include "maintenance/lostmusicrun.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <thread>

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

// Is `path` the directory `root` or below it (both native, clean)?
bool isBelow(const std::string& path, const std::string& root)
{
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return path.size() >= root.size() && path.compare(0, root.size(), root) == 0 &&
           (path.size() == root.size() || path[root.size()] == '/');
}

// Which records have their music file in their Folder (a file whose name
// equals Filename, letter case aside, as on the system the database was
// written on)? The rules of FileExistence ("?" is missing, a folder or file
// name may differ in letter case only), applied a folder at a time: asking
// FileExistence per dance would cost a look-up per dance and a listing per
// missing one.
//
// A database has few folders for many dances: the records are taken folder
// by folder, each folder is mapped and read once (a listing costs the disk
// far less than a look-up per dance), and a dance costs a binary search in
// its folder's names. The listings of folders inside the tree to be searched
// are kept for the walk, which then need not read them again.
class FolderCheck {
public:
    FolderCheck(const PathMapper& paths, const std::vector<LostMusicRecord>& records, std::string root)
        : m_paths(paths)
        , m_records(records)
        , m_root(std::move(root))
    {
    }

    // Marks those of `indexes` (records of the stored folder `folder`) whose
    // file is not there, and keeps the key of each such file name.
    void check(const QString& folder, const std::vector<int>& indexes, std::vector<char>& missing,
               std::vector<std::string>& keys)
    {
        if (folder.contains(u'?')) {
            for (const int i : indexes)
                markOne(i, missing, keys);
            return;
        }
        const QString native = m_paths.folderToNative(folder);
        std::string path = QFile::encodeName(native).toStdString();
        MusicIndex::Listing listing;
        int error = 0;
        if (!MusicIndex::read(path, true, listing, error) && (error == ENOENT || error == ENOTDIR)) {
            // A folder copied from a system that ignores letter case may differ in case only.
            const QString resolved = PathMapper::resolveCaseInsensitive(native);
            if (resolved != native) {
                path = QFile::encodeName(resolved).toStdString();
                MusicIndex::read(path, true, listing, error);
            }
        }
        const auto names = listing.fileKeys.cbegin();
        const auto namesEnd = listing.fileKeys.cend();
        for (const int i : indexes) {
            MusicIndex::keyInto(m_records[static_cast<std::size_t>(i)].filename, m_key);
            // Folding keeps "?", so the key tells an unsearchable name too.
            if (m_key.find('?') != std::string::npos || !std::binary_search(names, namesEnd, m_key))
                markOne(i, missing, keys);
        }
        if (!m_root.empty() && !listing.pseudo && isBelow(path, m_root))
            m_kept.emplace(std::move(path), std::move(listing));
    }

    MusicIndex::Listings& kept() { return m_kept; }

private:
    void markOne(int i, std::vector<char>& missing, std::vector<std::string>& keys)
    {
        const auto at = static_cast<std::size_t>(i);
        missing[at] = 1;
        if (!unsearchable(m_records[at].filename))
            MusicIndex::keyInto(m_records[at].filename, keys[at]);
    }

    const PathMapper& m_paths;
    const std::vector<LostMusicRecord>& m_records;
    std::string m_root;
    std::string m_key;
    MusicIndex::Listings m_kept;
};

// Marks every record whose file is not in its folder and gives each of them
// the key of its file name (empty when it is never searched for); false when
// cancelled. `kept` receives the listings of the folders below `root`
// (native). With many folders a second thread reads half of them: reading
// folders waits mostly on the system, and the search should not keep the
// user waiting on one core.
bool markMissing(const PathMapper& paths, const std::vector<LostMusicRecord>& records, const std::string& root,
                 std::vector<char>& missing, std::vector<std::string>& keys, MusicIndex::Listings& kept,
                 const LostMusicRun::Hooks& hooks)
{
    QHash<QString, std::vector<int>> byFolder;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].filename.isEmpty())
            missing[i] = 1;
        else
            byFolder[records[i].folder].push_back(static_cast<int>(i));
    }
    std::vector<std::pair<QString, std::vector<int>>> groups;
    groups.reserve(static_cast<std::size_t>(byFolder.size()));
    for (auto it = byFolder.begin(); it != byFolder.end(); ++it)
        groups.emplace_back(it.key(), std::move(it.value()));

    const std::size_t half = groups.size() >= 64 ? groups.size() / 2 : groups.size();
    FolderCheck second(paths, records, root);
    std::thread helper;
    if (half < groups.size()) {
        helper = std::thread([&] {
            for (std::size_t g = half; g < groups.size() && !cancelled(hooks); ++g)
                second.check(groups[g].first, groups[g].second, missing, keys);
        });
    }
    FolderCheck first(paths, records, root);
    for (std::size_t g = 0; g < half && !cancelled(hooks); ++g) {
        first.check(groups[g].first, groups[g].second, missing, keys);
        progress(hooks, 0.5 * static_cast<double>(g + 1) / static_cast<double>(half));
    }
    if (helper.joinable())
        helper.join();
    kept = std::move(first.kept());
    kept.merge(second.kept());
    return !cancelled(hooks);
}

} // namespace

LostMusicOutcome LostMusicRun::run(const Input& input, const Hooks& hooks)
{
    LostMusicOutcome outcome;
    const auto count = input.records.size();

    // First every record's own folder, then one walk for the files still missing.
    std::vector<char> missing(count, 0);
    std::vector<std::string> keys(count); // of the missing records' file names
    const std::string root = input.startingDir.isEmpty()
                                 ? std::string()
                                 : QFile::encodeName(QDir::cleanPath(input.startingDir)).toStdString();
    MusicIndex::Listings kept;
    if (!markMissing(input.paths, input.records, root, missing, keys, kept, hooks)) {
        outcome.cancelled = true;
        return outcome;
    }
    std::unordered_set<std::string> wanted;
    for (std::size_t i = 0; i < count; ++i) {
        if (!missing[i])
            continue;
        ++outcome.missing;
        if (!keys[i].empty())
            wanted.insert(keys[i]);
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
        index = MusicIndex::build(input.startingDir, wanted, walkHooks, &kept);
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
        const QString found = keys[i].empty() ? QString() : index.findKey(keys[i]);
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
