#pragma once

#include "maintenance/lostmusicrun.h"
#include "maintenance/musicindex.h"
#include "platform/workerlink.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class Clock;
class DanceTable;
class Notices;
class PathMapper;
class Prompts;
class Selector;

// "Search for Lost Music": the logic behind the "Find Dances" window. It asks
// the question, deletes db_probs.txt, runs LostMusicRun on a worker thread
// and, on the UI thread, sets the Folder of every dance found, writes the
// db_probs.txt lines of the dances not found (from the worker) and shows the
// messages. The window renders status(), progress() and finished().
//
// The table changes only here, on the UI thread, and only once the whole
// search has run: a search cancelled or abandoned leaves the table as it was.
// A dance whose record changed meanwhile (another database opened, the dance
// edited) is left alone.
//
// Thread: UI thread. The services must outlive it; the worker does not (it
// may still be reading a slow disk when the object goes: it then stops at its
// next directory and its results are dropped).
class LostMusicSearch : public QObject {
    Q_OBJECT
public:
    struct Services {
        DanceTable& table;
        Selector& selector;
        const PathMapper& paths;
        QString programDir; // db_probs.txt
        Prompts& prompts;
        Notices& notices;
        const Clock& clock;
    };

    static constexpr const char* QuestionText =
        "Are you sure you would like to run this utility?\nIt may adversly affect your database if you're missing "
        "multiple files with the same name in different directories.  This utility can not distinguish between "
        "them.\nThis utility may take a long time to run if you have lots of lost files";
    static constexpr const char* ProgressText = "Progress";
    static constexpr const char* DoneText = "Done.";
    static constexpr const char* DoneSeeLogText = "Done.  See db_probs.txt for a list of files not found.";
    static constexpr const char* LogLockedText =
        "db_probs.txt cannot be written to. Please check if file is in use or locked";
    static constexpr const char* UnexpectedErrorTitle = "Unexpected Error";

    explicit LostMusicSearch(Services services, QObject* parent = nullptr);
    ~LostMusicSearch() override;

    // "&Do it": asks the question; on Yes starts the search of the tree under
    // `startingDir` (native). False when it did not start (No, or running).
    bool start(const QString& startingDir);
    // Stops a running search: nothing of it is applied.
    void cancel();

    bool running() const { return m_running; }
    // A search ran to its end ("Cancel" now reads "Finish").
    bool ended() const { return m_ended; }
    // The status line: empty, "Progress", then the final text.
    const QString& status() const { return m_status; }
    // The progress bar's share of its full width (0 .. 0.98).
    double progress() const { return m_progress; }
    // Dances whose Folder the last search changed.
    int changedCount() const { return m_changed; }

    // The "Unexpected Error" message for a directory that could not be read.
    static QString unexpectedErrorText(const MusicIndex::ReadError& error);

Q_SIGNALS:
    void statusChanged();
    void progressChanged();
    // The search is over (ended or cancelled); running() is false.
    void finished();

private:
    void showProgress(double fraction);
    void showError(const MusicIndex::ReadError& error);
    void finish(const LostMusicOutcome& outcome, bool logFailed);
    void apply(const LostMusicOutcome& outcome);
    void setStatus(const QString& text);
    // Message boxes one after another: a box's own event loop may deliver
    // the worker's next report, which must not open a box over it.
    void queueMessage(const QString& text, const QString& title);
    void showMessages();

    Services m_s;
    std::shared_ptr<WorkerLink<LostMusicSearch>> m_shared;
    std::shared_ptr<const LostMusicRun::Input> m_input; // the records as the running search saw them
    bool m_running = false;
    bool m_ended = false;
    QString m_status;
    double m_progress = 0;
    int m_changed = 0;
    std::deque<std::pair<QString, QString>> m_messages; // text, title
    bool m_showingMessage = false;
};
