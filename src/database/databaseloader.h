#pragma once

#include "database/databasecontext.h"

#include <QByteArrayView>
#include <QSet>

#include <vector>

class DanceTable;
struct DanceRecord;

// Reads the open database's file into the dance table, repairing what it can
// and asking about the rest. Runs on the UI thread.
class DatabaseLoader {
public:
    enum class Outcome {
        Loaded,     // the table holds the records; the file holds their normal form
        Empty,      // the table is empty; the file was not written
        EndProcess, // more than 32667 dances: the user was told, the program must end
    };

    struct Options {
        bool adding = false; // reloading after dances were added
        int addingCount = 0; // N: the number of dances being added
        // "It appears you have no dances..." was shown earlier in the run: not again.
        bool noDancesMessageShown = false;
    };

    DatabaseLoader(DatabaseContext& context, PickLists& lists);

    Outcome load(DanceTable& table, const Options& options);
    Outcome load(DanceTable& table) { return load(table, Options{}); }

    // Set once "It appears you have no dances..." was shown; lives for the run.
    bool noDancesMessageShown() const { return m_noDancesMessageShown; }
    // Records dropped for having no file in the last load.
    int droppedWithoutFile() const { return m_droppedNoFile; }

    // Reads one line into `record` and normalises it as every load does: code 15
    // back to double quotes, trailing blanks, legacy "_%" markers, tag
    // renumbering against `previousName` (updated), Type 0 -> 1, trimmed
    // Country and Choreographer added to `lists`. False when the line cannot be read.
    // With `written`: whether the line is exactly what the writer would write
    // for the record as normalised.
    static bool readRecord(QStringView line, DanceRecord& record, QString& previousName, PickLists& lists,
                           bool* written = nullptr);

private:
    // `linesAreTheFile`: `lines` are the database file as it stands on disk.
    Outcome loadRecords(DanceTable& table, const std::vector<QByteArrayView>& lines, const Options& options,
                        bool restoring, bool linesAreTheFile = false);
    Outcome unusableFile(DanceTable& table, int goodLines, bool fileExists, const Options& options);
    Outcome unreadableRecord(DanceTable& table, const Options& options, bool restoring);
    Outcome loadFromBackup(DanceTable& table, const Options& options);
    Outcome leaveEmpty(DanceTable& table, const Options& options);
    // True when a record was renamed.
    bool repairBlankNames(DanceTable& table);
    bool logProblem(const QStringList& lines, bool withHeader);
    void showNotice(const QString& text);
    void hideNotice();

    DatabaseContext& m_context;
    PickLists& m_lists;
    bool m_noDancesMessageShown = false;
    int m_droppedNoFile = 0;
    int m_problemCount = 0;
    bool m_noticeShown = false;
    QSet<QString> m_crossedOut;
};
