/*
 * Builds dance records, writes them as database lines into the test's program directory, and reads
 * back names and the problem log for comparison. Records and raw lines end in the same write, so a
 * test can mix well-formed and broken files.
 */
#include "support/databasefixture.h"

#include "database/databaseline.h"

DatabaseFixture::DatabaseFixture() = default;

DanceRecord DatabaseFixture::dance(const QString& name, const QString& file)
{
    DanceRecord r;
    r.DisplayName = name;
    // Without a file the name supplies one: dance("Hora") gets "Hora.mp3".
    r.Filename = file.isEmpty() ? name + QLatin1String(".mp3") : file;
    r.Folder = QStringLiteral("C:\\Music");
    r.Country = QStringLiteral("Romania");
    r.Duration = 180.5;
    return r;
}

QString DatabaseFixture::line(const DanceRecord& record)
{
    return DatabaseLine::format(record);
}

void DatabaseFixture::writeDatabase(const QList<DanceRecord>& records, const QString& fileName)
{
    QStringList lines;
    for (const DanceRecord& r : records)
        lines << line(r);
    writeDatabaseLines(lines, fileName);
}

void DatabaseFixture::writeDatabaseLines(const QStringList& lines, const QString& fileName)
{
    // An empty fileName means the file of the database the context has open at this moment.
    dir.writeLines(fileName.isEmpty() ? databaseFile() : fileName, lines);
}

QStringList DatabaseFixture::names(const DanceTable& table) const
{
    QStringList out;
    for (const DanceRecord& r : table.records())
        out << r.DisplayName;
    return out;
}

QString DatabaseFixture::problemLog() const
{
    // Latin-1 maps each byte to one character, so no byte is lost in decoding.
    return QString::fromLatin1(dir.readBytes(QStringLiteral("db_probs.txt")))
        .replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
