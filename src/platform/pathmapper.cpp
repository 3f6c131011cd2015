/*
 * Translates between stored folders (backslashes, drive letters, or relative to m_base) and native
 * absolute paths. folderToNative() does the work for toNative(), which only joins the file name.
 * folderToStored() goes the other way and prefers a base-relative form, then a drive root, then
 * the plain path. The base and the drive roots are cleaned when set, so below() can compare them
 * as text. resolveCaseInsensitive() uses neither and reads the disk instead.
 */
#include "pathmapper.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isDriveFolder(const QString& folder)
{
    return folder.size() >= 2 && folder[1] == u':' && folder[0].isLetter() && folder[0].unicode() < 0x80;
}

// The part of `path` below `root`, or a null string when `path` is not `root`
// or below it. Both are clean absolute paths.
QString below(const QString& path, const QString& root)
{
    // Empty but not null: callers use isNull() to tell the root itself from a path outside it.
    if (path == root)
        return QStringLiteral("");
    if (root == u"/")
        return path.mid(1);
    // The separator check keeps "/music2" from counting as below "/music".
    if (path.size() > root.size() && path.startsWith(root) && path[root.size()] == u'/')
        return path.mid(root.size() + 1);
    return QString();
}

QString toBackslashes(QString path)
{
    path.replace(u'/', u'\\');
    return path;
}

} // namespace

PathMapper::PathMapper(QString baseDirectory)
    : m_base(cleanAbsolute(baseDirectory.isEmpty() ? QDir::currentPath() : baseDirectory))
{
}

void PathMapper::setDriveRoot(QChar driveLetter, const QString& nativeRoot)
{
    m_driveRoots.insert(driveLetter.toUpper(), cleanAbsolute(nativeRoot));
}

QString PathMapper::toNative(const QString& storedFolder, const QString& fileName) const
{
    const QString folder = folderToNative(storedFolder);
    if (fileName.isEmpty())
        return folder;
    // The file system root already ends with a slash; adding another would give "//name".
    return folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
}

QString PathMapper::folderToNative(const QString& storedFolder) const
{
    QString folder = storedFolder;
    folder.replace(u'\\', u'/');
    if (folder.isEmpty())
        return m_base;
    if (isDriveFolder(folder)) {
        const QString root = m_driveRoots.value(folder[0].toUpper(), QStringLiteral("/"));
        // With D at "/mnt/d", "D:\Waltz" becomes "/mnt/d//Waltz" here, and cleanPath folds the
        // double slash.
        return QDir::cleanPath(root + u'/' + folder.mid(2));
    }
    if (folder.startsWith(u'/'))
        return QDir::cleanPath(folder);
    return QDir::cleanPath(m_base + u'/' + folder);
}

QString PathMapper::folderToStored(const QString& nativeFolder) const
{
    const QString path = QDir::cleanPath(QDir(m_base).absoluteFilePath(nativeFolder));

    const QString relative = below(path, m_base);
    // The base folder itself is stored as ".", which folderToNative() turns back into m_base.
    if (!relative.isNull())
        return relative.isEmpty() ? QStringLiteral(".") : toBackslashes(relative);

    // The most specific drive root wins when roots are nested.
    std::vector<std::pair<QChar, QString>> roots;
    for (auto it = m_driveRoots.cbegin(); it != m_driveRoots.cend(); ++it)
        roots.emplace_back(it.key(), it.value());
    // Longest root first: with D at "/mnt" and E at "/mnt/music", "/mnt/music/waltz" gives
    // "E:\waltz", not "D:\music\waltz".
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    for (const auto& [letter, root] : roots) {
        const QString rest = below(path, root);
        if (!rest.isNull())
            return QString(letter) + QStringLiteral(":\\") + toBackslashes(rest);
    }
    return toBackslashes(path);
}

QString PathMapper::resolveCaseInsensitive(const QString& nativePath)
{
    if (nativePath.isEmpty() || QFileInfo::exists(nativePath))
        return nativePath;

    const QString clean = QDir::cleanPath(nativePath);
    const bool absolute = clean.startsWith(u'/');
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();

    for (const QString& part : parts) {
        const QString dirPath = current.isEmpty() ? QStringLiteral(".") : current;
        auto join = [&current](const QString& name) {
            if (current.isEmpty())
                return name;
            return current.endsWith(u'/') ? current + name : current + u'/' + name;
        };
        const QString exact = join(part);
        // An exact match wins over one that differs in case and saves the listing. ".." is taken
        // as it stands because the listing below leaves it out.
        if (part == u".." || QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        // Sorted listing: when several names match, the choice is repeatable.
        const QStringList entries =
            QDir(dirPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        const auto found = std::find_if(entries.cbegin(), entries.cend(), [&part](const QString& entry) {
            return entry.compare(part, Qt::CaseInsensitive) == 0;
        });
        // One unmatched part gives back the whole original path, not a half-corrected one.
        if (found == entries.cend())
            return nativePath;
        current = join(*found);
    }
    return current;
}
