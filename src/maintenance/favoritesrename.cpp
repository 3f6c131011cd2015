/*
 * Replaces a dance's old name by the new one in the favorites lists, one file after the other.
 * Each list is read whole, changed in memory and written back only if a line matched. A failure
 * doesn't end the loop, so the remaining lists still get the new name.
 */
#include "maintenance/favoritesrename.h"

#include "platform/textfile.h"

#include <QDir>

namespace {

// An older version of the player renamed its own copy into place; a copy
// left behind by a crash is no programmer's list.
const QString TemporaryName = QStringLiteral("tempFave.txt");

QString withoutTrailingBlanks(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.left(end);
}

} // namespace

QString FavoritesRename::failureMessage(const QString& fileName)
{
    return QStringLiteral("Note: Couldn't write ") + fileName +
           QStringLiteral(" (Favorites file) while trying to update the dance name inside it");
}

QString FavoritesRename::run(const QString& programDir, const QString& from, const QString& to, const Writer& writer)
{
    // An empty old name would match each blank line of a list and turn it into the new name.
    if (from == to || from.trimmed().isEmpty())
        return QString();
    const QDir folder(QDir(programDir).filePath(QStringLiteral("favorites")));
    if (!folder.exists())
        return QString();
    QString message;
    const QStringList files =
        folder.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : files) {
        if (fileName.compare(TemporaryName, Qt::CaseInsensitive) == 0)
            continue;
        const QString path = folder.filePath(fileName);
        TextFile::ReadResult read = TextFile::readLines(path);
        bool replaced = false;
        if (read.ok) {
            for (QString& line : read.lines) {
                // The whole line must match, letter case included; lines that don't match keep
                // their trailing blanks.
                if (withoutTrailingBlanks(line) == from) {
                    line = to;
                    replaced = true;
                }
            }
            if (!replaced)
                continue;
        }
        // A list that could not be read is not written, as that would replace it with incomplete
        // lines; it is reported like a failed write.
        const bool written =
            read.ok && (writer ? writer(path, read.lines) : TextFile::writeLinesAtomic(path, read.lines));
        if (!written && message.isEmpty())
            message = failureMessage(fileName);
    }
    return message;
}
