/*
 * Lists one directory through QDir, without its subdirectories, as bare file names chosen by
 * DropCheck's rules; a directory that cannot be read gives an empty list.
 */
#include "maintenance/musicfolder.h"

#include "maintenance/dropcheck.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace MusicFolder {

QStringList files(const QString& nativeDirectory)
{
    // Without QDir::Hidden, names starting with a dot would be left out.
    return QDir(nativeDirectory)
        .entryList(DropCheck::nameFilters(), QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

QStringList recent(const QString& nativeDirectory)
{
    QFileInfoList infos = QDir(nativeDirectory).entryInfoList(QDir::Files | QDir::Hidden);
    infos.erase(std::remove_if(infos.begin(), infos.end(),
                               [](const QFileInfo& info) {
                                   return !DropCheck::recentListed(info.fileName()) || !info.isReadable();
                               }),
                infos.end());
    // Files with equal times keep the order QDir gave them, its default by name ignoring case,
    // because the sort is stable.
    std::stable_sort(infos.begin(), infos.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList names;
    names.reserve(infos.size());
    for (const QFileInfo& info : std::as_const(infos))
        names.append(info.fileName());
    return names;
}

} // namespace MusicFolder
