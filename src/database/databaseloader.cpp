/*
 * Reads the database file into a DanceTable and normalises the records on the way. load() first
 * works on raw bytes, sets aside lines without exactly 12 double quotes and passes the rest to
 * loadRecords(), which decodes, checks and renames them one by one. An unusable file leads to
 * unusableFile() or unreadableRecord(), which can offer the backup; that goes through
 * loadRecords() with restoring set, and a second failure leaves an empty table. Lines are views
 * into a byte array that must outlive them. A load that finds the file already in written form
 * skips the rewrite.
 */
#include "database/databaseloader.h"

#include "database/dancetable.h"
#include "database/databaseline.h"
#include "database/databasewriter.h"
#include "database/dbproblemlog.h"
#include "platform/cp1252.h"
#include "platform/namecollation.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const char* const DbProbsLockedText = "db_probs.txt cannot be written to. Please check if file is in use or locked";

QString tooManyDancesText()
{
    return QStringLiteral("Wow, you have a lot of dances.  Currently cannot process more than 32667 entries - need to "
                          "reduce size of db.  (On project list to fix)\n\nProgram will end now");
}

// The first line ends at CR; a LF inside it means the file uses bare line feeds.
bool usesBareLineFeeds(const QByteArray& bytes)
{
    // The first line end decides. "a\nb\r\n" counts as bare, with LF at 1 and CR at 3; "a\r\nb\n"
    // does not, with CR at 1 and LF at 2. Text without a LF gives false.
    const qsizetype cr = bytes.indexOf('\r');
    const qsizetype lf = bytes.indexOf('\n');
    return lf >= 0 && (cr < 0 || lf < cr);
}

QString trimmedRight(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == QLatin1Char(' '))
        --end;
    return end == s.size() ? s : s.left(end);
}

void restoreQuotes(QString& s)
{
    if (s.contains(QChar(DatabaseLine::QuoteCode)))
        s.replace(QChar(DatabaseLine::QuoteCode), QLatin1Char('"'));
}

// "Polka_%_%" -> "Polka#03": each "_%" pair removed counts; k pairs give tag k + 1.
void convertLegacyMarker(QString& name)
{
    int pairs = 0;
    while (name.endsWith(QLatin1String("_%"))) {
        name.chop(2);
        ++pairs;
    }
    if (pairs > 0)
        name = withTag(name, pairs + 1);
}

// The name with every trailing "#nn" tag removed.
QString withoutTrailingTags(QString name)
{
    // Repeats, so "Polka#02#03" gives "Polka", and a name made of tags alone gives an empty
    // string, which loadRecords() treats as having no name.
    while (name.size() >= 3 && name[name.size() - 3] == QLatin1Char('#') && name[name.size() - 2].isDigit() &&
           name[name.size() - 1].isDigit())
        name.chop(3);
    return name;
}

} // namespace

DatabaseLoader::DatabaseLoader(DatabaseContext& context, PickLists& lists)
    : m_context(context)
    , m_lists(lists)
{
}

void DatabaseLoader::showNotice(const QString& text)
{
    m_context.notices.noticeOn(text, false);
    m_noticeShown = true;
}

// Hides only a notice the loader put up itself.
void DatabaseLoader::hideNotice()
{
    if (m_noticeShown)
        m_context.notices.noticeOff();
    m_noticeShown = false;
}

bool DatabaseLoader::logProblem(const QStringList& lines, bool withHeader)
{
    DbProblemLog log(m_context.problemLogPath(), m_context.clock);
    return withHeader ? log.appendReport(lines) : log.append(lines);
}

DatabaseLoader::Outcome DatabaseLoader::load(DanceTable& table, const Options& options)
{
    m_noDancesMessageShown = m_noDancesMessageShown || options.noDancesMessageShown;
    Notices& notices = m_context.notices;
    Prompts& prompts = m_context.prompts;
    const QString path = m_context.databasePath();

    // The crossed-out marks follow the names across the reload.
    QSet<QString> crossed;
    // Has to run before table.clear() below, which would lose the marks. loadRecords() looks them
    // up again by DisplayName once each name is normalised.
    for (const DanceRecord& r : table.records())
        if (r.CrossedOut)
            crossed.insert(r.DisplayName);
    m_crossedOut = crossed;

    notices.setBusy(true);
    m_noticeShown = false;
    table.clear();
    m_problemCount = 0;
    m_droppedNoFile = 0;

    const QFileInfo info(path);
    const bool exists = info.exists() && info.isFile();
    if (exists) {
        if (info.size() > 1000000)
            showNotice(QStringLiteral(" ... Very big database, this will take a while ..."));
        else if (info.size() > 250000)
            showNotice(QString::fromLatin1(Notices::ThinkingText));
    }

    QByteArray bytes;
    const bool readOk = exists && TextFile::readBytes(path, bytes);

    // Line ends: a file written with bare line feeds is rewritten with CR LF.
    if (readOk && usesBareLineFeeds(bytes))
        TextFile::repairBareLineFeeds(path);

    // Quote pass, on the raw bytes: a good line holds exactly 12 double quotes.
    const std::vector<QByteArrayView> lines = TextFile::splitLineViews(bytes);
    // Holds views into bytes, as lines does, so bytes must stay alive and unchanged until
    // loadRecords() has returned.
    std::vector<QByteArrayView> good;
    good.reserve(lines.size());
    bool reportStarted = false;
    bool logFailureShown = false;
    for (QByteArrayView line : lines) {
        // Counting on raw bytes works because the double quote is a single byte in Windows-1252.
        // The writer stores inner quotes as code 15, so they do not disturb the count.
        if (std::count(line.begin(), line.end(), '"') == DatabaseLine::QuotesPerLine) {
            good.push_back(line);
            continue;
        }
        ++m_problemCount;
        QStringList report;
        // reportStarted is set by a successful write alone, so after a failed first attempt the
        // heading goes out with the next bad line.
        if (!reportStarted)
            report << QStringLiteral("The following lines have been removed from the database")
                   << QStringLiteral("   as the number of double quotes is not 12.");
        report << QString() << Cp1252::decode(line) + QLatin1String(" should have 12 double quotes.");
        if (logProblem(report, !reportStarted)) {
            reportStarted = true;
        } else if (!logFailureShown) {
            prompts.message(QLatin1String(DbProbsLockedText));
            logFailureShown = true;
        }
    }

    if (m_problemCount > 0) {
        prompts.message(QStringLiteral("Some dance records had invalid quotes--see db_probs.txt.\"The line has been "
                                       "removed from the database.\"The corrupt file has been saved as "
                                       "dance_data.txt"));
        // Keep the file as it was under dance_data.txt before the database file
        // is replaced by its good lines; both writes are atomic, so a failure
        // between them leaves both copies.
        const QString corrupt = m_context.filePath(QString::fromLatin1(DatabaseFiles::CorruptCopyName));
        TextFile::writeBytesAtomic(corrupt, bytes);
        // Rebuilt from the views with CR LF after each line. The file then no longer matches
        // bytes, which is why the comparison further down starts from m_problemCount == 0.
        QByteArray goodBytes;
        goodBytes.reserve(bytes.size());
        for (QByteArrayView line : good) {
            goodBytes += line;
            goodBytes += "\r\n";
        }
        TextFile::writeBytesAtomic(path, goodBytes);
    }

    const int goodLines = static_cast<int>(good.size());
    const bool lastLineHasNoComma = !lines.empty() && !lines.back().contains(',');
    // Three cases give up on the file: it is missing or cannot be read, no line passed the quote
    // pass, or the last line has no comma although some line passed. While adding, a readable file
    // without good lines is accepted and goes on as an empty table.
    if (!readOk || (goodLines == 0 && !options.adding) || (lastLineHasNoComma && goodLines > 0))
        return unusableFile(table, goodLines, exists, options);

    // Every line ended by CR LF, the last one included: then the file is
    // normal when each of its lines is.
    bool fileUnchanged = m_problemCount == 0;
    // Follows the lines through the byte array: each must start where the CR LF of the one before
    // ended, so bytes left out by the split show up as a gap. "ab\r\ncd\r\n" moves expected from 0
    // to 4 to 8, which is the size, and passes. Without the final CR LF the size is 6, the second
    // line would need 8, and the test fails.
    const char* expected = bytes.constData();
    for (QByteArrayView line : lines) {
        if (!fileUnchanged)
            break;
        const char* end = line.data() + line.size();
        fileUnchanged =
            line.data() == expected && end + 2 <= bytes.constData() + bytes.size() && end[0] == '\r' && end[1] == '\n';
        expected = end + 2;
    }
    fileUnchanged = fileUnchanged && expected == bytes.constData() + bytes.size();
    return loadRecords(table, good, options, false, fileUnchanged);
}

DatabaseLoader::Outcome DatabaseLoader::unusableFile(DanceTable& table, int goodLines, bool fileExists,
                                                     const Options& options)
{
    Prompts& prompts = m_context.prompts;
    if (goodLines > DanceTable::MaxDances) {
        hideNotice();
        prompts.message(tooManyDancesText());
        return Outcome::EndProcess;
    }
    hideNotice();
    if (fileExists) {
        const QString text =
            QStringLiteral("It looks like your database has no dances in it.\n\n(If you think that's not the case, "
                           "the db file may have a permissions problem.  Exit the Player, then check and FIX "
                           "permissions on ") +
            QDir::toNativeSeparators(m_context.databasePath()) +
            QStringLiteral("  Go to Properties, Security tab, then set permissions.\n\nOtherwise, would you "
                           "like to try loading the database from the backup file?  (Answer yes or no) \n\nIf "
                           "that backup turns out to ALSO be bad, you might find a recent database copy in "
                           "dance_data_int--backout_bu.txt. (Mark that filename down)");
        if (prompts.askYesNo(text) && QFileInfo::exists(m_context.backupPath()))
            return loadFromBackup(table, options);
    } else if (!m_noDancesMessageShown) {
        prompts.message(QStringLiteral("It appears you have no dances in the database. Use the Add Dances menu "
                                       "options or add via drag and drop"));
        m_noDancesMessageShown = true;
    }
    return leaveEmpty(table, options);
}

// Common end of the paths that give no dances: room is reserved for those about to be added, and
// the busy state set in load() is taken back.
DatabaseLoader::Outcome DatabaseLoader::leaveEmpty(DanceTable& table, const Options& options)
{
    table.clear();
    table.reserve(options.addingCount + 100);
    m_context.notices.setBusy(false);
    return Outcome::Empty;
}

DatabaseLoader::Outcome DatabaseLoader::loadFromBackup(DanceTable& table, const Options& options)
{
    // The backup's lines skip the quote pass, so a single line that parse() refuses ends the
    // restore. restoring is passed as true so that unreadableRecord() does not offer the backup
    // again. bytes stays in scope for the whole call, as the line views need.
    QByteArray bytes;
    if (!TextFile::readBytes(m_context.backupPath(), bytes))
        return leaveEmpty(table, options);
    return loadRecords(table, TextFile::splitLineViews(bytes), options, true);
}

// When the line cannot be parsed, previousName and the pick lists stay untouched. *written first
// carries parse()'s verdict on the line; at the end it is lowered if a step here changed the
// record, and a false is not raised again.
bool DatabaseLoader::readRecord(QStringView line, DanceRecord& record, QString& previousName, PickLists& lists,
                                bool* written)
{
    if (!DatabaseLine::parse(line, record, nullptr, written))
        return false;
    if (line.contains(QChar(DatabaseLine::QuoteCode))) {
        restoreQuotes(record.DisplayName);
        restoreQuotes(record.Comment);
        restoreQuotes(record.Country);
        restoreQuotes(record.Choreographer);
        // The writer also carries a double quote of a file or folder name as code 15.
        restoreQuotes(record.Filename);
        restoreQuotes(record.Folder);
    }
    // Copies share their text: comparing them afterwards tells what was normalised.
    // (Code 15 turned into double quotes is written back as code 15.)
    const QString readName = record.DisplayName;
    const QString readCountry = record.Country;
    const QString readChoreographer = record.Choreographer;
    const bool typeZero = record.Type == 0;

    record.DisplayName = trimmedRight(record.DisplayName);
    // Trailing spaces must go first, or the marker would not stand at the end and "Polka_% " would
    // be left alone. The marker in turn must become a tag before splitTag() looks at the name.
    convertLegacyMarker(record.DisplayName);

    // Renumber tags: a record whose base name equals the previous record's gets
    // the previous tag number plus one. Untitled records (empty base) are left
    // for the blank-name repair.
    const TagSplit current = splitTag(record.DisplayName);
    if (!current.base.isEmpty()) {
        const TagSplit previous = splitTag(previousName);
        // After "Polka#02", a record read as "Polka" or "Polka#02" becomes "Polka#03".
        // previousName then takes the new name, so the next one becomes "Polka#04". When the base
        // differs, the record keeps the tag it came with.
        if (previous.base == current.base)
            record.DisplayName = withTag(current.base, previous.number + 1);
    }
    previousName = record.DisplayName;

    if (record.Type == 0)
        record.Type = 1;
    record.Country = record.Country.trimmed();
    record.Choreographer = record.Choreographer.trimmed();
    lists.addCountry(record.Country);
    lists.addChoreographer(record.Choreographer);
    if (written && *written)
        *written = !typeZero && record.DisplayName == readName && record.Country == readCountry &&
                   record.Choreographer == readChoreographer;
    return true;
}

DatabaseLoader::Outcome DatabaseLoader::loadRecords(DanceTable& table, const std::vector<QByteArrayView>& lines,
                                                    const Options& options, bool restoring, bool linesAreTheFile)
{
    Prompts& prompts = m_context.prompts;
    Notices& notices = m_context.notices;
    const NameCollation& collation = NameCollation::instance();

    table.clear();
    table.reserve(static_cast<int>(lines.size()) + options.addingCount + 100);
    QString previousName;
    bool outOfOrder = false;
    bool logFailureShown = false;

    // Whether the file already holds exactly what will be written: checked
    // line by line while each line is at hand, so a clean load skips the write.
    bool fileIsNormal = linesAreTheFile;
    QString text;
    std::vector<DanceRecord>& records = table.records();
    for (QByteArrayView line : lines) {
        Cp1252::decodeInto(line, text);
        // Read straight into the table's next slot; a dropped record is taken off again.
        DanceRecord& record = records.emplace_back();
        const int kept = table.count() - 1;
        bool written = false;
        if (!readRecord(text, record, previousName, m_lists, fileIsNormal ? &written : nullptr)) {
            hideNotice();
            return unreadableRecord(table, options, restoring);
        }
        fileIsNormal = fileIsNormal && written;
        // Compares with the last record kept, using the collation and not plain character codes.
        // One descent sets the flag for good, and the question to the user waits until the loop is
        // over.
        if (!outOfOrder && kept > 0 && collation.compare(record.DisplayName, table[kept - 1].DisplayName) < 0)
            outOfOrder = true;

        if (record.Filename.isEmpty() && record.Folder.isEmpty()) {
            fileIsNormal = false;
            // The record is logged and counted when something is left of its name without tags;
            // one called "#03" is dropped with no entry. Either way the file is rewritten without
            // it.
            if (!record.DisplayName.isEmpty() && !withoutTrailingTags(record.DisplayName).isEmpty()) {
                ++m_problemCount;
                ++m_droppedNoFile;
                if (!logProblem(DbProblemLog::noFileEntry(record.DisplayName), false) && !logFailureShown) {
                    hideNotice();
                    prompts.message(QLatin1String(DbProbsLockedText));
                    logFailureShown = true;
                }
            }
            records.pop_back();
            continue;
        }

        // kept is a zero-based index: with MaxDances records held, the next one arrives with kept
        // equal to MaxDances and ends the load. Records without a file were taken off above and do
        // not count.
        if (kept >= DanceTable::MaxDances) {
            hideNotice();
            table.clear();
            prompts.message(tooManyDancesText());
            return Outcome::EndProcess;
        }
        if (!m_crossedOut.isEmpty())
            record.CrossedOut = m_crossedOut.contains(record.DisplayName);
    }
    hideNotice();

    bool sortNow = false;
    // The answer is taken here, but the sort waits until repairBlankNames() has run, so it works
    // on the final names. While adding, the question is not asked.
    if (outOfOrder && !options.adding)
        sortNow = prompts.askYesNo(
            QStringLiteral("Database is not in alphabetic order.  Would you like to fix that now?  If you have a "
                           "large db, may take a while to start [you could fix it later via the Cntl-R/Recheck "
                           "Database]"));

    if (m_droppedNoFile > 0)
        prompts.message(QString::number(m_droppedNoFile) +
                        QStringLiteral(" dances with no file name were found and not loaded. \n  Check the file: ") +
                        QDir::toNativeSeparators(m_context.problemLogPath()) +
                        QStringLiteral("\n for a list of the dances to fix in the database"));

    if (repairBlankNames(table))
        fileIsNormal = false;

    if (sortNow) {
        fileIsNormal = false;
        showNotice(QString::fromLatin1(Notices::ThinkingText));
        table.sortByName();
        hideNotice();
    }
    notices.setBusy(false);

    if (restoring) {
        // The file that failed to load is about to be replaced by the backup's
        // records: keep it for repair.
        const QString path = m_context.databasePath();
        // A missing or empty file has size 0 and is not copied, so an earlier dance_data.txt is
        // not replaced by an empty one.
        if (QFileInfo(path).size() > 0)
            TextFile::copyBytesAtomic(path, m_context.filePath(QString::fromLatin1(DatabaseFiles::CorruptCopyName)));
    }
    if (!fileIsNormal)
        DatabaseWriter(m_context).write(table);
    return Outcome::Loaded;
}

DatabaseLoader::Outcome DatabaseLoader::unreadableRecord(DanceTable& table, const Options& options, bool restoring)
{
    table.clear();
    if (restoring) {
        // The backup is unreadable too: asking again would go round in circles.
        m_context.prompts.message(QStringLiteral("Error loading backup database. File missing?"));
        return leaveEmpty(table, options);
    }
    // A yes can come back to this method through loadFromBackup(), but then with restoring true,
    // so the backup is tried once at most.
    if (m_context.prompts.askYesNo(QStringLiteral("It looks like your database is corrupt.  Would you like to try "
                                                  "loading the database from the backup file?")))
        return loadFromBackup(table, options);
    return leaveEmpty(table, options);
}

bool DatabaseLoader::repairBlankNames(DanceTable& table)
{
    bool renamed = false;
    for (int i = 0; i < table.count();) {
        DanceRecord& record = table[i];
        if (!record.DisplayName.isEmpty() && record.DisplayName != QLatin1String("#")) {
            ++i;
            continue;
        }
        QString name = trimmedRight(record.Filename);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        bool skipped = false;
        // An index below count() means the name is taken. Each turn raises the tag by one, as from
        // "Waltz#02" to "Waltz#03", until a free name turns up.
        while (table.FindDanceByName(name) < table.count()) {
            const TagSplit split = splitTag(name);
            // Tag 99 is the last one with two digits, the form that withoutTrailingTags()
            // recognises. If that is taken as well, the record stays in the table under its blank
            // name.
            if (split.number > 98) {
                m_context.notices.noticeOn(QStringLiteral("You have ") + QString::number(split.number) +
                                               QStringLiteral(" duplicate tags for ") + split.base +
                                               QStringLiteral(".  This is a tiny bit excessive.  Dance will be "
                                                              "skipped."),
                                           true);
                skipped = true;
                break;
            }
            name = withTag(split.base, split.number + 1);
        }
        if (skipped) {
            ++i;
            continue;
        }
        // record refers to slot i, so its content is moved out before erase() shifts the vector.
        // The insertion place is looked up afterwards, when the blank entry no longer stands in
        // the order.
        DanceRecord moved = std::move(record);
        moved.DisplayName = name;
        table.records().erase(table.records().begin() + i);
        const int to = table.insertionIndex(name);
        table.records().insert(table.records().begin() + to, std::move(moved));
        // A record inserted at or before i pushes those in between up by one, so slot i holds one
        // already dealt with and the index moves on. Inserted further down, it leaves the next
        // unseen record in slot i and the index stays. With i = 5, to = 2 continues at 6, while to
        // = 9 looks at slot 5 again.
        if (to <= i)
            ++i;
        renamed = true;
    }
    return renamed;
}
