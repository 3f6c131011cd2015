#include "maintenance/lostmusicrun.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <sys/stat.h>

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

// Is the music file of `record` in its Folder? Letter case aside, as on the
// system the database was written on. Until the one existence test of the
// program is in place, a small one of its own.
class PresenceTest {
public:
    explicit PresenceTest(const PathMapper& paths)
        : m_paths(paths)
    {
    }

    bool present(const LostMusicRecord& record)
    {
        if (record.filename.isEmpty() || record.filename.contains(u'?') || record.folder.contains(u'?'))
            return false;
        struct stat st {};
        const QByteArray exact = QFile::encodeName(m_paths.toNative(record.folder, record.filename));
        if (::stat(exact.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            return true;
        // Another letter case: one listing per folder serves every dance in it.
        const QString dir = m_paths.folderToNative(record.folder);
        auto listed = m_listings.find(dir);
        if (listed == m_listings.end())
            listed = m_listings.insert(dir, list(dir));
        return listed->contains(record.filename.toCaseFolded());
    }

private:
    static QSet<QString> list(const QString& dir)
    {
        QSet<QString> names;
        const QStringList entries =
            QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QString& entry : entries)
            names.insert(entry.toCaseFolded());
        return names;
    }

    const PathMapper& m_paths;
    QHash<QString, QSet<QString>> m_listings;
};

} // namespace

LostMusicOutcome LostMusicRun::run(const Input& input, const Hooks& hooks)
{
    LostMusicOutcome outcome;
    const auto count = input.records.size();

    // First every record's own folder, then one walk for the files still missing.
    PresenceTest presence(input.paths);
    std::vector<char> missing(count, 0);
    std::unordered_set<std::string> wanted;
    for (std::size_t i = 0; i < count; ++i) {
        if (cancelled(hooks)) {
            outcome.cancelled = true;
            return outcome;
        }
        if ((i & 255) == 0)
            progress(hooks, 0.5 * static_cast<double>(i) / static_cast<double>(count));
        const LostMusicRecord& record = input.records[i];
        if (presence.present(record))
            continue;
        missing[i] = 1;
        ++outcome.missing;
        if (!record.filename.contains(u'?') && !record.filename.isEmpty())
            wanted.insert(MusicIndex::key(record.filename));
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

    for (std::size_t i = 0; i < count; ++i) {
        if (!missing[i])
            continue;
        const LostMusicRecord& record = input.records[i];
        const QString found = record.filename.contains(u'?') || record.filename.isEmpty()
                                  ? QString()
                                  : index.findKey(MusicIndex::key(record.filename));
        if (found.isNull())
            outcome.notFoundLines.append(notFoundEntry(record, input.startingDirShown));
        else
            outcome.finds.push_back(LostMusicFind{static_cast<int>(i), storedFolder(input.paths, found)});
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
