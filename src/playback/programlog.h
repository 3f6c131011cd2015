#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

class Session;

// The evening's program log: one file per date in the log folder of the open
// database ("Wednesday_2009_03_04.txt"), read later by the Past Programs
// viewer, the Frequency Count and the Magic Programmer. Each normal exit adds
// one block: the start time, the database word, the Played Earlier list, an
// empty line, the finish time and an empty line. Every line that is not a
// dance begins with "Program", so readers can skip such lines.
//
// The file is extended atomically: the old contents and the new block go to a
// temporary file that then replaces the log, so a crash while writing keeps
// the earlier evenings of that date intact.
class ProgramLog {
public:
    // Weekday in English, "_", yyyy, "_", mm, "_", dd, ".txt".
    static QString fileName(const QDate& date);

    // The lines of one evening's block (line ends are added when written).
    static QStringList block(const QString& startTime, const QString& databaseWord, const QStringList& entries,
                             const QString& finishTime);

    // Appends `lines` (each followed by CR LF, in the Windows Western code
    // page) to the log of `date` in the native directory `folder`. False when
    // the folder or the file cannot be used; an existing log that cannot be
    // read is left as it is.
    static bool append(const QString& folder, const QDate& date, const QStringList& lines, QString* error = nullptr);

    // The step of a normal exit: when a dance was started this evening (the
    // evening played list's first entry is not empty), appends the block for
    // `today` with the session's start time, database word and Played Earlier
    // list, finished at `finishTime` (the text of the current-time label).
    // Returns false when nothing was written; the exit goes on either way.
    static bool writeAtExit(const Session& session, const QString& folder, const QDate& today,
                            const QString& finishTime);

    // The main window's current-time label: hours on the 12-hour dial and
    // two-digit minutes, without AM/PM ("10:45", "12:30").
    static QString clockLabel(const QTime& time);
};
