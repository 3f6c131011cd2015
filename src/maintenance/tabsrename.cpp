#include "maintenance/tabsrename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A name that cannot be one file in the tabs folder: a separator would reach
// into (or out of) another folder.
bool holdsOneFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

} // namespace

QString TabsRename::failureMessage(const QString& newName)
{
    return QStringLiteral("Permission problem writing tabs file with new name: (") + newName + QLatin1Char(')');
}

QString TabsRename::path(const QString& programDir, const QString& name)
{
    return QDir(programDir).filePath(QStringLiteral("tabs/") + name + QStringLiteral(".txt"));
}

QString TabsRename::run(const QString& programDir, const QString& from, const QString& to)
{
    if (from == to || !holdsOneFileName(from))
        return QString();
    const QString oldPath = path(programDir, from);
    if (!QFileInfo(oldPath).isFile())
        return QString();
    if (!holdsOneFileName(to))
        return failureMessage(to);
    const QString newPath = path(programDir, to);
    // Creating the new file first proves that the name can be written, and
    // fails when a file of that name is there already: it is never overwritten.
    QFile probe(newPath);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return failureMessage(to);
    probe.close();
    probe.remove();
    if (!QFile::rename(oldPath, newPath))
        return failureMessage(to);
    return QString();
}
