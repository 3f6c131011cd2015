/*
 * Copies the current database file and the settings file to backup files, and reads them back. A
 * database restore first saves the current file as the backout copy, then parses the backup into a
 * separate table and replaces the caller's table only after the last line has been handled. It
 * changes the table in memory and does not write the database file. Program rows naming dances
 * that are no longer present are removed afterwards. The combined restore puts the settings file
 * back first, then runs the database restore, then calls the reload callback.
 */
#include "database/databasebackup.h"

#include "database/dancetable.h"
#include "database/databaseloader.h"
#include "database/dbproblemlog.h"
#include "database/entrykind.h"
#include "database/programcheck.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Shared start of the damage messages; each use adds its own number, which tells which check
// raised it.
const QString DebugText = QStringLiteral("Tell QuorvaPlayer developers Debug number ");

QString lockedText(const QString& fileName)
{
    return QStringLiteral("Cannot write ") + fileName +
           QStringLiteral(". File locked, read-only, or another program is accessing this file");
}

// Empty, or "#" followed only by digits.
bool isUntitled(const QString& name)
{
    // A lone # also counts as untitled, since the loop then finds nothing to reject. So does #12,
    // while #1a does not.
    if (name.isEmpty())
        return true;
    if (name[0] != QLatin1Char('#'))
        return false;
    for (qsizetype i = 1; i < name.size(); ++i)
        if (name[i] < QLatin1Char('0') || name[i] > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

// Both arguments are held by reference, so they must outlive this object.
DatabaseBackup::DatabaseBackup(DatabaseContext& context, PickLists& lists)
    : m_context(context)
    , m_lists(lists)
{
}

void DatabaseBackup::makeBackup(Notices* callerNotices)
{
    Prompts& prompts = m_context.prompts;
    const QString backupName = DatabaseFiles::backupName(m_context.database);

    // The copy is made from the file on disk, not from the table.
    const TextFile::ReadResult source = TextFile::readLines(m_context.databasePath());
    // Stopping here keeps an empty read from replacing an existing backup with an empty file.
    if (source.lines.isEmpty()) {
        prompts.message(QStringLiteral("No records to write to backup"));
        return;
    }
    if (!TextFile::writeLinesAtomic(m_context.backupPath(), source.lines)) {
        prompts.message(lockedText(backupName));
        return;
    }

    // Only the text goes to the calling screen's notice area; the timer is started on the main
    // window's notices in either case.
    Notices& target = callerNotices ? *callerNotices : m_context.notices;
    target.noticeOn(QStringLiteral("  Backup file created (") + backupName + QLatin1Char(')'), true);
    m_context.notices.startNoticeTimer();

    const QString settings = m_context.filePath(QString::fromLatin1(DatabaseFiles::SettingsName));
    const QString settingsBackup = m_context.filePath(QString::fromLatin1(DatabaseFiles::SettingsBackupName));
    // The database backup is already in place by now, and a settings problem does not undo it.
    // Damaged settings are not copied, so an earlier settings backup stays as it was.
    if (TextFile::isDamaged(settings)) {
        prompts.message(QStringLiteral("Contents of Ini file are garbage!  Do you remember doing anything unusual in "
                                       "the Player??  ") +
                        DebugText + QLatin1Char('7'));
        return;
    }
    if (!QFileInfo::exists(settings))
        return; // nothing to back up yet
    if (!TextFile::copyLines(settings, settingsBackup)) {
        prompts.message(lockedText(QString::fromLatin1(DatabaseFiles::SettingsBackupName)));
        return;
    }
    // The copy is checked again after writing; a damaged result is only reported.
    if (TextFile::isDamaged(settingsBackup))
        prompts.message(QStringLiteral("Contents of Ini file are garbage!  What exact steps did you just do??  ") +
                        DebugText + QStringLiteral("12"));
}

DatabaseBackup::RestoreResult DatabaseBackup::readDatabaseFromBackup(DanceTable& table, ProgramRows& program)
{
    Prompts& prompts = m_context.prompts;
    Notices& notices = m_context.notices;
    const bool international = m_context.database == DatabaseId::International;
    notices.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);

    // The backout copy: the database file as it was just before the restore.
    if (TextFile::isDamaged(m_context.databasePath())) {
        // A damaged database file only raises a message: it is not copied, so an earlier backout
        // file survives, and the restore goes on.
        prompts.message((international ? QStringLiteral("Contents of Int database file are garbage!  Do you "
                                                        "remember doing anything unusual in the Player?? ")
                                       : QStringLiteral("Contents of Isr database file are garbage!  Do you "
                                                        "remember doing anything unusual in the Player?? ")) +
                        DebugText + QStringLiteral("15"));
    } else {
        // Without a backout copy the user decides whether to go on. The notice is taken down
        // before the question and stays down if the answer is yes.
        if (!TextFile::copyBytesAtomic(m_context.databasePath(), m_context.backoutPath())) {
            notices.noticeOff();
            if (!prompts.askYesNo(QStringLiteral("Could not create backout file. Continue load?")))
                return RestoreResult::Stopped;
        }
    }

    if (international && TextFile::isDamaged(m_context.backupPath())) {
        prompts.message(QStringLiteral("Contents of database file backup are garbage!  Do you remember doing anything "
                                       "unusual in the Player?? ") +
                        DebugText +
                        QStringLiteral("16\n\nYou may find a recent database copy in dance_data_int--backout_bu.txt. "
                                       "(Mark that filename down) \nCheck its contents.  If OK, manually copy it to "
                                       "default db"));
        notices.noticeOff();
        return RestoreResult::Stopped;
    }

    const TextFile::ReadResult backup = TextFile::readLines(m_context.backupPath());
    if (!backup.ok) {
        notices.noticeOff();
        prompts.message(QStringLiteral("Error loading backup database. File missing?"));
        return RestoreResult::Stopped;
    }
    if (backup.lines.isEmpty()) {
        notices.noticeOff();
        prompts.message(QStringLiteral("Backup file is empty"));
        return RestoreResult::Stopped;
    }

    // Read into a new table: a backup that fails half-way leaves the table as it was.
    QSet<QString> crossed;
    // The crossed-out mark is not stored in the file, so it is remembered by display name here and
    // put back on the restored records.
    for (const DanceRecord& r : table.records())
        if (r.CrossedOut)
            crossed.insert(r.DisplayName);
    DanceTable restored;
    restored.reserve(static_cast<int>(backup.lines.size()) + 100);
    // Handed to readRecord() for each line in turn, so it has to live outside the loop.
    QString previousName;
    bool reportStarted = false;
    bool logFailureShown = false;
    m_droppedNoFile = 0;
    DbProblemLog log(m_context.problemLogPath(), m_context.clock);
    for (const QString& line : backup.lines) {
        DanceRecord record;
        // One unreadable line gives up the whole restore. The count is tested before a record is
        // added, so 32667 records fit and any line after that stops the restore, with the caller's
        // table still untouched.
        if (!DatabaseLoader::readRecord(line, record, previousName, m_lists) ||
            restored.count() >= DanceTable::MaxDances) {
            notices.noticeOff();
            prompts.message(QStringLiteral("Error loading backup database. File missing?"));
            return RestoreResult::Stopped;
        }
        // Both fields must be empty for a row to be dropped; a row with just a folder or just a
        // file name is kept.
        if (record.Filename.isEmpty() && record.Folder.isEmpty()) {
            // Untitled rows and rows named by a tag alone go silently.
            if (isUntitled(record.DisplayName))
                continue;
            ++m_droppedNoFile;
            QStringList lines;
            if (!reportStarted)
                lines << QStringLiteral("There were no files given for the following rows.");
            lines << DbProblemLog::noFileEntry(record.DisplayName);
            // The first entry goes through appendReport() together with the heading, later ones
            // through append(). As reportStarted is set only by a successful write, a failed first
            // write makes the next row try the heading again, while the failure message is shown
            // once.
            const bool written = reportStarted ? log.append(lines) : log.appendReport(lines);
            if (written)
                reportStarted = true;
            else if (!logFailureShown) {
                prompts.message(QStringLiteral("Cannot write db_probs.txt. File locked, read-only, or another "
                                               "program is accessing this file"));
                logFailureShown = true;
            }
            continue;
        }
        record.CrossedOut = crossed.contains(record.DisplayName);
        restored.append(std::move(record));
    }
    // From here on the restore can no longer stop. The move also discards the old name index, so
    // the lookups below build theirs from the restored records.
    table = std::move(restored);

    if (m_droppedNoFile > 0)
        prompts.message(QString::number(m_droppedNoFile) +
                        QStringLiteral(" dances with no file name were found and not loaded. \n  Check the file: ") +
                        QDir::toNativeSeparators(m_context.problemLogPath()) +
                        QStringLiteral("\n for a list of the dances to fix in the database"));

    // Program rows whose dance is not in the restored table are removed.
    QString removed;
    // The row number advances only when a row stays: after row 2 is removed, the next row has
    // taken its place and must be tested as row 2.
    for (int row = 0; row < program.rowCount();) {
        const QString name = program.rowText(row);
        // An absent name gives count() + 1, so any result from count() up means not found.
        if (Entry::namesDance(Entry::kindOf(name)) && table.FindDanceByName(name) >= table.count()) {
            // Each name is put in front, so removing A and then B lists B before A.
            removed = name + QStringLiteral(" -- ") + removed;
            program.removeRow(row);
            continue;
        }
        ++row;
    }
    notices.noticeOff();
    if (!removed.isEmpty()) {
        notices.noticeOn(removed + QStringLiteral("not contained in backup copy of database.\nTo play, add again to "
                                                  "database."),
                         true);
        notices.setFrameSize(9000, 5000, 8600, 4000);
    }
    notices.setBusy(false);
    return RestoreResult::Restored;
}

DatabaseBackup::RestoreResult
DatabaseBackup::readDatabaseAndSettingsFromBackup(DanceTable& table, ProgramRows& program,
                                                  const std::function<void()>& reloadSetup)
{
    Prompts& prompts = m_context.prompts;
    // The second answer is the default, because going on overwrites the current settings file.
    if (!prompts.askYesNo(QStringLiteral("This routine will restore from prior .ini file.  Do ONLY if current setup "
                                         "file is trashed.  Continue with restore?"),
                          Prompts::Default::Second))
        return RestoreResult::Stopped;

    const QString settings = m_context.filePath(QString::fromLatin1(DatabaseFiles::SettingsName));
    const QString settingsBackup = m_context.filePath(QString::fromLatin1(DatabaseFiles::SettingsBackupName));
    // The backup must exist and pass the damage check before anything is copied, so the current
    // settings stay untouched when either test fails.
    if (!QFileInfo::exists(settingsBackup)) {
        prompts.message(QStringLiteral("Did not find a backup .ini file; cannot restore.  Manually copy an .ini file "
                                       "with good contents."));
        return RestoreResult::Stopped;
    }
    if (TextFile::isDamaged(settingsBackup)) {
        prompts.message(QStringLiteral("Contents of Ini backup file are garbage") + DebugText +
                        QStringLiteral("13\nMay need to manually copy .ini file with good contents"));
        return RestoreResult::Stopped;
    }
    if (!TextFile::copyBytesAtomic(settingsBackup, settings)) {
        prompts.message(QStringLiteral("Error reading backup .ini file.  Permission problem, or non-existent?"));
        return RestoreResult::Stopped;
    }
    // The settings have been replaced by this point and stay so even if the database restore
    // stops.
    const RestoreResult result = readDatabaseFromBackup(table, program);
    // Runs whatever the result, since the settings file on disk has changed in either case. An
    // empty callback is skipped.
    if (reloadSetup)
        reloadSetup();
    return result;
}
