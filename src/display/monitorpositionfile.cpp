/*
 * Turns a window position into the one-line text of the position file and back again; reading
 * gives up with nothing at the first thing that does not fit, so a caller gets both coordinates or
 * neither.
 */
#include "display/monitorpositionfile.h"

#include "platform/textfile.h"

#include <QDir>

namespace MonitorPositionFile {
QString pathIn(const QString& programDir)
{
    return QDir(programDir).filePath(QString::fromLatin1(FileName));
}

QStringList lines(QPoint twips)
{
    return {QStringLiteral("%1,%2").arg(twips.x()).arg(twips.y())};
}

bool write(const QString& programDir, QPoint twips)
{
    return TextFile::writeLinesAtomic(pathIn(programDir), lines(twips));
}

std::optional<QPoint> read(const QString& programDir)
{
    const QString path = pathIn(programDir);
    if (TextFile::isDamaged(path)) {
        return std::nullopt;
    }
    const TextFile::ReadResult file = TextFile::readLines(path);
    if (!file.ok || file.lines.isEmpty()) {
        return std::nullopt;
    }
    const QStringList items = file.lines.first().split(QLatin1Char(','));
    // Exactly two fields count: "100,200,5" splits into three and is rejected, while "100 , 200"
    // passes. Lines after the first are not looked at.
    if (items.size() != 2) {
        return std::nullopt;
    }
    bool leftOk = false;
    bool topOk = false;
    const int left = items[0].trimmed().toInt(&leftOk);
    const int top = items[1].trimmed().toInt(&topOk);
    if (!leftOk || !topOk) {
        return std::nullopt;
    }
    return QPoint(left, top);
}
} // namespace MonitorPositionFile
