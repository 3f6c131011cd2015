// The database loader on any file content, with any answers to its questions.
//
// Input: byte 0 holds the answers to the Yes/No questions (bit 0 answers the
// first, round again after 8); byte 1 holds flags (below); byte 2 says where
// the rest splits into the database file and its backup when the backup flag
// is set. The rest is the database file (and the backup), as bytes on disk.
//
// Beyond "never crash", the loader must leave the program with a usable table:
// at most 32667 records, every one with a file, in name order unless the user
// declined the sort; a load that ends empty leaves the database file on disk
// as it was (it is kept for repair); a load that succeeds leaves on disk
// exactly the normal form of the table it loaded.
#include "database/dancetable.h"
#include "database/databaseline.h"
#include "database/databaseloader.h"
#include "database/databasewriter.h"
#include "fuzzservices.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/namecollation.h"
#include "platform/notices.h"
#include "platform/textfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

enum Flag : std::uint8_t {
    WithBackup = 1,     // the backup file holds the part after the split
    NoDatabaseFile = 2, // the database file does not exist
    Adding = 4,         // the reload after dances were added
    CrossedOutHora = 8, // before the load, a record named Hora was played this evening
};

struct Harness {
    std::unique_ptr<QCoreApplication> app;
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    IdleTimers timers;
    Notices notices{timers};
    SystemClock clock;
    std::unique_ptr<DatabaseContext> context;
};

Harness* harness = nullptr;

[[noreturn]] void fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "database loader: %s %s\n", what, qPrintable(detail));
    std::abort();
}

QByteArray fileBytes(const QString& path, bool& exists)
{
    QFile file(path);
    exists = file.open(QIODevice::ReadOnly);
    return exists ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        fail("cannot write the input file", path);
}

void clearDirectory(const QString& path)
{
    QDir dir(path);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        dir.remove(name);
}

// Would the loader rewrite this file before deciding anything (bare line feeds,
// or lines without exactly 12 double quotes)?
bool needsRepair(const QByteArray& bytes)
{
    const qsizetype cr = bytes.indexOf('\r');
    const qsizetype lf = bytes.indexOf('\n');
    if (lf >= 0 && (cr < 0 || lf < cr))
        return true;
    const QStringList lines = TextFile::splitLines(bytes);
    for (const QString& line : lines)
        if (DatabaseLine::countQuotes(line) != DatabaseLine::QuotesPerLine)
            return true;
    return false;
}

QString quotesAsCode(const QString& name)
{
    QString copy = name;
    copy.replace(QLatin1Char('"'), QChar(DatabaseLine::QuoteCode));
    return copy;
}

// Sorted by the name collation. A name's double quotes stand as code 15 in the
// file, so an order checked before they are turned back counts as well.
bool sortedByName(const DanceTable& table)
{
    const NameCollation& collation = NameCollation::instance();
    bool plain = true;
    bool coded = true;
    for (int i = 1; i < table.count() && (plain || coded); ++i) {
        const QString& a = table[i - 1].DisplayName;
        const QString& b = table[i].DisplayName;
        plain = plain && collation.compare(a, b) <= 0;
        coded = coded && collation.compare(quotesAsCode(a), quotesAsCode(b)) <= 0;
    }
    return plain || coded;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    harness = new Harness;
    harness->app = std::make_unique<QCoreApplication>(*argc, *argv);
    if (!harness->dir.isValid())
        fail("cannot create a temporary program directory");
    harness->context = std::make_unique<DatabaseContext>(DatabaseContext{
        harness->dir.path(), DatabaseId::International, harness->prompts, harness->notices, harness->clock});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::uint8_t answers = size > 0 ? data[0] : 0;
    const std::uint8_t flags = size > 1 ? data[1] : 0;
    const std::uint8_t split = size > 2 ? data[2] : 0;
    const QByteArrayView rest =
        size > 3 ? QByteArrayView(data + 3, static_cast<qsizetype>(size - 3)) : QByteArrayView();
    QByteArrayView database = rest;
    QByteArrayView backup;
    if (flags & WithBackup) {
        const qsizetype at = rest.size() * split / 256;
        database = rest.first(at);
        backup = rest.sliced(at);
    }

    DatabaseContext& context = *harness->context;
    clearDirectory(context.programDir);
    if (!(flags & NoDatabaseFile))
        writeFile(context.databasePath(), database);
    if (flags & WithBackup)
        writeFile(context.backupPath(), backup);
    harness->prompts.reset(answers);

    DanceTable table;
    if (flags & CrossedOutHora) {
        DanceRecord played;
        played.DisplayName = QStringLiteral("Hora");
        played.Filename = QStringLiteral("Hora.mp3");
        played.CrossedOut = true;
        table.append(played);
    }
    PickLists lists;
    DatabaseLoader loader(context, lists);
    DatabaseLoader::Options options;
    options.adding = (flags & Adding) != 0;
    options.addingCount = options.adding ? 2 : 0;
    const DatabaseLoader::Outcome outcome = loader.load(table, options);

    if (table.count() > DanceTable::MaxDances)
        fail("more records than the table may hold:", QString::number(table.count()));
    for (int i = 0; i < table.count(); ++i) {
        const DanceRecord& r = table[i];
        if (r.Folder.isEmpty() && r.Filename.isEmpty())
            fail("a record without a file was kept:", r.DisplayName);
        if (r.CrossedOut && r.DisplayName != QLatin1String("Hora"))
            fail("crossed out, but not played this evening:", r.DisplayName);
    }

    bool existsAfter = false;
    const QByteArray after = fileBytes(context.databasePath(), existsAfter);
    switch (outcome) {
    case DatabaseLoader::Outcome::Loaded: {
        const bool userKeptOrder = harness->prompts.orderAsked() && !harness->prompts.orderAnswer();
        if (!options.adding && !userKeptOrder && !sortedByName(table))
            fail("the table is not in name order");
        if (!table.isEmpty() && after != DatabaseWriter::serialize(table))
            fail("the file on disk is not the table that was loaded");
        break;
    }
    case DatabaseLoader::Outcome::Empty:
        if (!table.isEmpty())
            fail("an empty load left records in the table:", QString::number(table.count()));
        if (flags & NoDatabaseFile) {
            if (existsAfter)
                fail("an empty load created the database file");
        } else if (!needsRepair(database.toByteArray()) && after != database.toByteArray()) {
            fail("an empty load changed the database file");
        }
        break;
    case DatabaseLoader::Outcome::EndProcess:
        break;
    }
    return 0;
}
