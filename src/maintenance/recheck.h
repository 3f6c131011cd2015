#pragma once

#include "database/dancerecord.h"
#include "maintenance/recheckrules.h"
#include "maintenance/recheckscan.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class AudioEngine;
class Clock;
class DiskQueue;
class Notices;
class PathMapper;
class Prompts;
class Session;

// "Recheck Dance Database": checks that every dance's music file is where its
// record says, measures every length again, marks the dances whose file is
// missing, reports the problems in db_probs.txt and sorts the table.
//
// The files are looked for and measured by a RecheckScan on worker threads;
// everything else (the decisions, the questions, every change of the table)
// happens here on the UI thread, one record after the other in table order,
// a slice at a time so the window keeps answering. db_probs.txt is written
// on a disk thread; the check waits (without blocking) for each write, so a
// log that cannot be written is reported at the record that met it. Each
// record's sort key is made as it is checked, so the final sort is quick.
//
// Cancel ends the check after the record being handled: the records checked
// so far keep their changes, the report covers them, and the table is sorted.
// While the check runs (running()) nothing else may change the table (the
// window keeps its commands away); if the table is replaced anyway the check
// gives up without touching it. UI thread only.
class Recheck final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Session& session;
        AudioEngine& engine;
        const PathMapper& paths;
        Prompts& prompts;
        Notices& notices;
        const Clock& clock;
        QString programDir;
        // Ends the program through its shutdown; the check has set the
        // keep-recovery-files flag, so the evening can be resumed.
        std::function<void()> endProgram;
        // Measures a file; unset: the engine's own length (FileLength).
        RecheckScan::Measure measure = {};
        int threads = 0; // measuring threads; 0: one per core
    };

    // What the player panel shows while the check runs.
    struct Panel {
        bool shown = false;
        int count = 0;  // records in the table
        int number = 0; // the record being checked, from 1
        int bar = 0;    // 0 .. ProgressMarker::Units (3900), the player's bar
    };
    inline static const QString UpdatingText = QStringLiteral("Updating Database");
    inline static const QString PatienceText = QStringLiteral("Please be patient");
    // Int(index x 3900 / count) for the record at `index` (from 0).
    static int barFor(int index, int count);

    explicit Recheck(Services services, QObject* parent = nullptr);
    ~Recheck() override;

    // The menu command: the playing check, the question, then the check,
    // which goes on after this returns.
    void start();
    // The "Cancel" of the progress: see above.
    void cancel();
    bool running() const { return m_running; }
    const Panel& panel() const { return m_panel; }
    // The counters of the check running or last run.
    const RecheckRules::Counts& counts() const { return m_counts; }
    // Waits until every line handed to db_probs.txt is written (tests, the exit).
    void flushLog();

Q_SIGNALS:
    void runningChanged(bool running);
    void panelChanged();
    // The check has ended, whatever the way.
    void finished();

private:
    enum class End { Completed, Cancelled, LogRefused, SpeakerStop, TableReplaced };
    enum class Step { Next, Wait, Stop };

    void pump();
    void schedule();
    Step checkRecord(int index, const RecheckScan::File& file);
    void writeProblem(int index);
    void problemWritten(bool ok);
    void stopForSpeaker(int index);
    void finish(End end);
    void makeKeys();
    void complete();
    void report();
    void sortTable();
    void appendToLog(QStringList lines, bool answer);
    bool ask(const QString& text, bool defaultYes);

    Services m_s;
    std::unique_ptr<DiskQueue> m_disk;
    std::unique_ptr<RecheckScan> m_scan;
    // Scans stopped before their last file was measured: they end on their own.
    std::vector<std::unique_ptr<RecheckScan>> m_stoppedScans;
    // The records checked, as they were: the speaker question's Yes puts them back.
    std::vector<DanceRecord> m_before;
    // The sort key of every record checked (and, once the check has ended,
    // of the rest): the final sort needs no pass over the table at its end.
    std::vector<QByteArray> m_keys;
    RecheckRules::Counts m_counts;
    Panel m_panel;
    End m_end = End::Completed;
    int m_count = 0;
    int m_next = 0; // the next record to check
    bool m_running = false;
    bool m_ending = false;        // the check is over; the last keys are being made
    bool m_asking = false;        // a question is on screen
    bool m_waitingForLog = false; // a problem's lines are on their way to the log
    bool m_scheduled = false;
    bool m_cancelRequested = false;
    bool m_reportStarted = false; // the header and explanation went with the first problem
    bool m_logUnusable = false;   // the user chose to go on without the log
};
