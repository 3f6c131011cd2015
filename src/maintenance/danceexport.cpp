/*
 * Turns dance rows into the bytes of an exported list, in a tab-separated or a print-column
 * layout, and settles which file names may be used. An export asks refusal() about the typed name,
 * completes it with fileNameFor(), builds the bytes and hands them to write(); failureText() words
 * a failed write. refusal() has to come first, because write() passes its path on without
 * consulting it. The column layout is built by PrintLine, which counts positions and breaks lines.
 * The only state kept between calls is the constant list of reserved names.
 */
#include "maintenance/danceexport.h"

#include "database/databasefiles.h"
#include "platform/cp1252.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

namespace DanceExport {

namespace {

const QLatin1String CrLf("\r\n");

bool sameDirectory(const QString& a, const QString& b)
{
    // Comparing cleaned absolute paths first also works for directories that do not exist; the
    // canonical paths below catch links that lead to the same place.
    if (QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath()))
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    // canonicalFilePath() is empty for a missing path, so without the emptiness test two different
    // missing directories would count as the same.
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool holdsControlCharacter(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// Print-statement columns: 1-based, as the layout rules count them.
class PrintLine {
public:
    // Finished lines are appended to the caller's list, which must outlive this object. Text
    // reaches it only through newLine(), so a row must end with that call or its last line is
    // lost.
    explicit PrintLine(QStringList& out)
        : m_out(out)
    {
    }
    // The column the next character will take: 1 on an empty line.
    int column() const { return static_cast<int>(m_line.size()) + 1; }
    void print(const QString& text) { m_line += text; }
    // To column `to`; a column already passed continues on a new line there.
    void tab(int to)
    {
        // Being exactly at the target adds nothing; only a passed column breaks the line. After 30
        // characters the column is 31, so tab(25) ends the line and starts the next with 24
        // blanks. The padding count is therefore never negative.
        if (column() > to)
            newLine();
        m_line += QString(to - column(), QLatin1Char(' '));
    }
    // To the start of the next print zone (columns 1, 15, 29, ...) not yet passed.
    void nextZone()
    {
        const int zone = 14;
        // Rounds up to a zone start, and stays put when already on one: column 10 goes to 15, 15
        // stays at 15, and 16 goes to 29. The target is never behind, so this call does not break
        // the line.
        tab(((column() - 1 + zone - 1) / zone) * zone + 1);
    }
    void newLine()
    {
        m_out.append(m_line);
        m_line.clear();
    }

private:
    QStringList& m_out;
    QString m_line;
};

} // namespace

QString fileNameFor(const QString& name)
{
    if (name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return name;
    return name + QLatin1String(".txt");
}

const QStringList& ownFileNames()
{
    // Built once, on first use; C++ makes the initialisation of a local static safe between
    // threads.
    static const QStringList names = [] {
        QStringList list;
        for (const DatabaseId db : {DatabaseId::International, DatabaseId::Israeli}) {
            list << DatabaseFiles::fileName(db) << DatabaseFiles::backupName(db) << DatabaseFiles::backoutName(db);
        }
        list << QString::fromLatin1(DatabaseFiles::CorruptCopyName)
             << QString::fromLatin1(DatabaseFiles::ProblemLogName) << QStringLiteral("test_file.txt")
             << QStringLiteral("temp.txt") << QStringLiteral("queue.txt") << QStringLiteral("holder.txt")
             << QStringLiteral("mon2.txt") << QStringLiteral("skipped_dance_log.txt")
             << QStringLiteral("missing.playlist.dances.txt") << QStringLiteral("frequency_count.txt");
        // refusal() looks names up in lower case, so an entry left in mixed case would never
        // match.
        for (QString& name : list)
            name = name.toLower();
        return list;
    }();
    return names;
}

QString refusal(const QString& folder, const QString& name, const QString& programDir)
{
    // Tests the name as typed, before the extension is added: an empty name would otherwise become
    // ".txt" and pass.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
        holdsControlCharacter(name)) {
        return QLatin1Char('"') + name +
               QStringLiteral("\" cannot be used as a file name.  A file name cannot be empty, \".\" or \"..\", "
                              "and cannot contain \\ or /.");
    }
    const QString fileName = fileNameFor(name);
    // Tests the completed name, so typing "queue" is refused as "queue.txt" in the program
    // directory but allowed in another folder. Directories are compared only after the name
    // matches.
    if (ownFileNames().contains(fileName.toLower()) && sameDirectory(folder, programDir)) {
        return fileName + QStringLiteral(" is one of the Player's own files and cannot be used for the export.  "
                                         "Please choose another file name.");
    }
    return {};
}

QByteArray normalList(std::span<const ListRow> rows)
{
    QByteArray out;
    // About 60 characters a line: one allocation for most lists.
    out.reserve(static_cast<qsizetype>(rows.size() * 64 + 128));
    const auto line = [&out](QStringView text) {
        Cp1252::encodeAppend(text, out);
        out.append("\r\n", 2);
    };
    line(u"Files chosen by the Selector settings");
    line(u"DisplayName\tCountry\tChoreographer\tFilename (tab separated)");
    for (const ListRow& row : rows) {
        Cp1252::encodeAppend(row.displayName, out);
        out.append('\t');
        Cp1252::encodeAppend(row.country, out);
        out.append('\t');
        Cp1252::encodeAppend(row.choreographer, out);
        out.append('\t');
        Cp1252::encodeAppend(row.filename, out);
        out.append("\r\n", 2);
    }
    return out;
}

QStringList tabularLines(std::span<const TabularRow> rows)
{
    QStringList out;
    for (const TabularRow& row : rows) {
        // The "-" also keeps the cells printed without a gap countable, since an empty one would
        // vanish.
        auto cell = [&row](int column) {
            const QString& text = row[static_cast<std::size_t>(column)];
            return text.isEmpty() ? QStringLiteral("-") : text;
        };
        PrintLine line(out);
        line.print(cell(0));
        line.tab(25);
        for (int column = 1; column <= 7; ++column)
            line.print(cell(column));
        // If the first seven cells end just before column 40, the next cell starts at 43; one
        // character there puts the following one at 57.
        for (int column = 8; column <= 12; ++column) {
            line.nextZone();
            line.print(cell(column));
        }
        line.print(cell(13));
        // A line that is already beyond column 120 breaks here. Otherwise a one-character cell at
        // 120 is followed by cells at 127 and 141.
        line.tab(120);
        line.print(cell(14));
        for (int column = 15; column <= 16; ++column) {
            line.nextZone();
            line.print(cell(column));
        }
        line.newLine();
    }
    return out;
}

QByteArray tabularList(std::span<const TabularRow> rows)
{
    QByteArray out;
    for (const QString& line : tabularLines(rows)) {
        Cp1252::encodeAppend(line, out);
        out.append(CrLf.data(), CrLf.size());
    }
    return out;
}

QString failureText(const QString& path, const QString& reason)
{
    return QStringLiteral("The dance list could not be written to ") + QDir::toNativeSeparators(path) +
           QStringLiteral("\n(") + reason + QStringLiteral(")\nA file of that name was left as it was.");
}

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    return TextFile::writeBytesAtomic(path, bytes, error);
}

} // namespace DanceExport
