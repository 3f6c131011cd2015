/*
 * Tries the path as given first and resolves letter case only after a miss, since resolving may
 * list folders.
 */
#include "platform/fileexistence.h"

#include "platform/pathmapper.h"

#include <QFileInfo>

QString FileExistence::locate(const QString& nativePath)
{
    if (nativePath.isEmpty() || nativePath.contains(QLatin1Char('?')))
        return QString();
    if (QFileInfo(nativePath).isFile())
        return nativePath;
    const QString resolved = PathMapper::resolveCaseInsensitive(nativePath);
    // An unchanged path has already been tested above; a changed one may still name a folder.
    if (resolved != nativePath && QFileInfo(resolved).isFile())
        return resolved;
    return QString();
}

QString FileExistence::locate(const PathMapper& paths, const QString& storedFolder, const QString& fileName)
{
    if (fileName.isEmpty())
        return QString();
    return locate(paths.toNative(storedFolder, fileName));
}
