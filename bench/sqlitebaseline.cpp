/*
 * Stores dance records in a single SQLite table and reads them back into a DanceTable. Writing and
 * reading share one column list, and its order ties the two together: values are bound at
 * positions 1 to 18 and fetched at 0 to 17. Connections and statements sit in owning pointers, so
 * early returns release them too. Reading opens the file read-only, so it has to be created first.
 * A failure returns false and, if the caller passed an error string, fills it with SQLite's
 * message.
 */
#include "sqlitebaseline.h"

#include "database/dancetable.h"

#include <memory>
#include <sqlite3.h>

namespace {

// sqlite3_close refuses to close while a statement is still open. Both users therefore declare the
// Statement after the Database, so it is finalized first when they go out of scope.
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

// A new column also needs a place in the table schema, another placeholder, and matching bind and
// fetch lines at the same position.
const char* const Columns = "filename, folder, speed, volume, duration, country, complexity, type, energy, "
                            "last_played, choreographer, year, style, last_taught, repertoire, preferred, "
                            "comment, display_name";

// Returns false so callers can report and leave in one statement. The message is copied while the
// connection is still open; a null handle gets a fixed text instead.
bool fail(sqlite3* db, QString* error)
{
    if (error)
        *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "cannot open the database");
    return false;
}

Database open(const QString& path, int flags, QString* error)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails, and that handle must be closed
    // too, so ownership is taken before the result is checked.
    Database db(raw);
    if (rc != SQLITE_OK) {
        fail(raw, error);
        return nullptr;
    }
    return db;
}

// Midnight counts as "no time of day": 3 May 2024 00:00 becomes 2024-05-03, while 21:30 becomes
// 2024-05-03 21:30:00. An invalid date gives empty text, which date() turns back into an invalid
// one.
QByteArray dateText(const QDateTime& value)
{
    const QTime time = value.time();
    const char* format = time == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd HH:mm:ss";
    return value.toString(QLatin1String(format)).toUtf8();
}

// Parameter positions start at 1. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
// because callers pass temporaries that are gone before the statement is stepped.
void bindText(sqlite3_stmt* statement, int column, const QByteArray& text)
{
    sqlite3_bind_text(statement, column, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Column positions start at 0. The text is requested before its length so that the byte count
// belongs to the UTF-8 form. SQLite's buffer lasts only until the next step, hence the copy into a
// QString.
QString text(sqlite3_stmt* statement, int column)
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(statement, column));
}

// The date and, when present, the time of day, as a reader of this layout would parse them.
QDateTime date(sqlite3_stmt* statement, int column)
{
    const QString value = text(statement, column);
    const QStringView view(value);
    const QDate day = QDate::fromString(view.left(10), Qt::ISODate);
    // Characters 0 to 9 are the date and 10 is the separator, so the time starts at 11. A text of
    // just 10 characters means midnight.
    const QTime time = value.size() > 11 ? QTime::fromString(view.mid(11), Qt::ISODate) : QTime(0, 0);
    return QDateTime(day, time, Qt::UTC);
}

// Narrows to the field's type without a range check: 300 read as an 8-bit unsigned value becomes
// 44. Values that came from fields of the same type fit.
template <typename T> T integer(sqlite3_stmt* statement, int column)
{
    return static_cast<T>(sqlite3_column_int(statement, column));
}

} // namespace

namespace SqliteBaseline {

bool create(const QString& path, const std::vector<DanceRecord>& records, QString* error)
{
    Database db = open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!db)
        return false;
    // Dropping the table first lets an existing file be reused. The closing BEGIN gathers the
    // inserts into one transaction; otherwise each row would be committed separately.
    const QByteArray schema = QByteArray("DROP TABLE IF EXISTS dances; CREATE TABLE dances(") +
                              "filename TEXT, folder TEXT, speed REAL, volume INTEGER, duration REAL, "
                              "country TEXT, complexity INTEGER, type INTEGER, energy INTEGER, "
                              "last_played TEXT, choreographer TEXT, year INTEGER, style INTEGER, "
                              "last_taught TEXT, repertoire INTEGER, preferred INTEGER, comment TEXT, "
                              "display_name TEXT); BEGIN;";
    if (sqlite3_exec(db.get(), schema.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db.get(), error);

    const QByteArray insert =
        QByteArray("INSERT INTO dances(") + Columns + ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), insert.constData(), -1, &raw, nullptr) != SQLITE_OK)
        return fail(db.get(), error);
    Statement statement(raw);
    for (const DanceRecord& r : records) {
        sqlite3_stmt* s = statement.get();
        bindText(s, 1, r.Filename.toUtf8());
        bindText(s, 2, r.Folder.toUtf8());
        sqlite3_bind_double(s, 3, r.Speed);
        sqlite3_bind_int(s, 4, r.Volume);
        sqlite3_bind_double(s, 5, r.Duration);
        bindText(s, 6, r.Country.toUtf8());
        sqlite3_bind_int(s, 7, r.Complexity);
        sqlite3_bind_int(s, 8, r.Type);
        sqlite3_bind_int(s, 9, r.Energy);
        bindText(s, 10, dateText(r.LastPlayed));
        bindText(s, 11, r.Choreographer.toUtf8());
        sqlite3_bind_int(s, 12, r.Year);
        sqlite3_bind_int(s, 13, r.Style);
        bindText(s, 14, dateText(r.LastTaught));
        sqlite3_bind_int(s, 15, r.Repertoire);
        sqlite3_bind_int(s, 16, r.Preferred);
        bindText(s, 17, r.Comment.toUtf8());
        bindText(s, 18, r.DisplayName.toUtf8());
        // Returning here leaves the transaction uncommitted, and closing the connection rolls the
        // rows back. The empty table remains, since it was created before BEGIN.
        if (sqlite3_step(s) != SQLITE_DONE)
            return fail(db.get(), error);
        // Makes the statement ready to run again. The old bindings survive a reset, but the next
        // record overwrites all 18.
        sqlite3_reset(s);
    }
    statement.reset();
    if (sqlite3_exec(db.get(), "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db.get(), error);
    return true;
}

bool read(const QString& path, DanceTable& table, QString* error)
{
    Database db = open(path, SQLITE_OPEN_READONLY, error);
    if (!db)
        return false;
    const QByteArray select = QByteArray("SELECT ") + Columns + " FROM dances ORDER BY rowid";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), select.constData(), -1, &raw, nullptr) != SQLITE_OK)
        return fail(db.get(), error);
    Statement statement(raw);
    sqlite3_stmt* s = statement.get();
    int rc = SQLITE_ROW;
    // The loop stops at the end of the rows and on an error alike; the check of rc below tells
    // them apart.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        DanceRecord r;
        r.Filename = text(s, 0);
        r.Folder = text(s, 1);
        r.Speed = sqlite3_column_double(s, 2);
        r.Volume = integer<std::int16_t>(s, 3);
        r.Duration = sqlite3_column_double(s, 4);
        r.Country = text(s, 5);
        r.Complexity = integer<std::uint8_t>(s, 6);
        r.Type = integer<std::uint8_t>(s, 7);
        r.Energy = integer<std::uint8_t>(s, 8);
        r.LastPlayed = date(s, 9);
        r.Choreographer = text(s, 10);
        r.Year = integer<std::int16_t>(s, 11);
        r.Style = integer<std::uint8_t>(s, 12);
        r.LastTaught = date(s, 13);
        r.Repertoire = integer<std::uint8_t>(s, 14);
        r.Preferred = integer<std::uint8_t>(s, 15);
        r.Comment = text(s, 16);
        r.DisplayName = text(s, 17);
        // Rows are added after whatever the table already holds, and those read before an error
        // stay in it.
        table.append(std::move(r));
    }
    if (rc != SQLITE_DONE)
        return fail(db.get(), error);
    return true;
}

} // namespace SqliteBaseline
