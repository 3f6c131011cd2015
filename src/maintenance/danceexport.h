#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

// "Export Selected Dance List": the rules of the file, as plain functions.
// DanceExporter writes it off the UI thread. Thread: any.
namespace DanceExport {

inline constexpr const char* DefaultName = "Quorva_Player_Export_list";

// One found dance as the normal list writes it.
struct ListRow {
    QString displayName;
    QString country;
    QString choreographer;
    QString filename;
};

// One row of the tabular view, its cells in the view's column order: "Dance
// Name", "Type", "Energy", "Comp- lexity", "Style", "Choreographer", "Year",
// "Country", "Comment", then the eight repertoire columns.
inline constexpr int TabularColumns = 17;
using TabularRow = std::array<QString, TabularColumns>;

// The name of the file: ".txt" is appended unless `name` already ends in
// ".txt" in any letter case.
QString fileNameFor(const QString& name);

// Why the file `name` (as typed) cannot be written into `folder`, or an empty
// text when it can. An export goes beside the program's own files by default
// and replaces what it finds, so those names are refused there; and a name
// must stay a name in the chosen folder (no "/" or "\", not "." or "..", no
// control character).
QString refusal(const QString& folder, const QString& name, const QString& programDir);

// The program's own file names in the program directory (lower case), which
// an export must not replace.
const QStringList& ownFileNames();

// The normal list: "Files chosen by the Selector settings", the header line,
// then one tab-separated line per dance; Windows-1252, CR LF.
QByteArray normalList(std::span<const ListRow> rows);

// The tabular view's rows as print lines: empty cells become "-"; the name;
// from column 25 the next seven cells one after the other; the next five each
// at the next print zone (every 14 columns: 1, 15, 29, ...); the next directly
// after; from column 120 the last three, the second and third each at the next
// print zone. Going to a column the line has passed continues on a new line
// at that column. A row may therefore take more than one line.
QStringList tabularLines(std::span<const TabularRow> rows);
// The same, Windows-1252 with CR LF.
QByteArray tabularList(std::span<const TabularRow> rows);

// The message when the file could not be written; the old file stays as it was.
QString failureText(const QString& path, const QString& reason);

// Writes `bytes` to `path` atomically (a temporary file beside it, renamed
// over it): a failure, a full disk included, leaves the old file whole.
bool write(const QString& path, const QByteArray& bytes, QString* error);

} // namespace DanceExport
