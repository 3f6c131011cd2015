#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

// mon2.txt in the program directory: the display window's left and top in
// twips, "left,top" on one CR LF line. Rewritten while the display is shown
// so that a start after a crash puts the window back where it was.
namespace MonitorPositionFile {
inline constexpr const char* FileName = "mon2.txt";

QString pathIn(const QString& programDir);
// The file's lines for a position (for a writer that writes them elsewhere).
QStringList lines(QPoint twips);
// Writes atomically; false when the file could not be written (callers go on).
bool write(const QString& programDir, QPoint twips);
// The recorded position; nothing when the file is missing, damaged or does
// not hold two whole numbers, so the window stays where the settings put it.
std::optional<QPoint> read(const QString& programDir);
} // namespace MonitorPositionFile
