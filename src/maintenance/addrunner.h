#pragma once

#include "maintenance/addrun.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class DanceEditScreen;

// A group add's or an import's run as the maintenance screen sees it: saves
// the database, starts AddRun on a pool thread with a copy of the table, takes
// its batches on the UI thread (the new dances are appended to the table as it
// stands, imported ones also placed where they were dropped), and ends with
// the sort, the selection and the run's messages.
//
// UI thread only. The worker stops after its current file when cancelled or
// when this object goes; what it added stays.
class AddRunner : public QObject {
    Q_OBJECT
public:
    struct Request {
        bool import = false;
        QString topDirectory; // group add: native
        bool subfolders = false;
        QStringList files; // import: native paths in the imported-files list's order
        bool retainExactDuplicates = false;
        int target = 0; // import: DanceEditScreen::DropTarget as a number
        int row = 0;    // import: the view row of the drop
        AddRun::Measure measure;
    };

    explicit AddRunner(DanceEditScreen& screen, QObject* parent = nullptr);
    ~AddRunner() override;

    void start(const Request& request);
    void cancel();
    bool running() const { return m_running; }
    int filesDone() const { return m_filesDone; }
    int filesTotal() const { return m_filesTotal; }

Q_SIGNALS:
    void changed();
    // The run is over; `added` dances joined the table, which is in name order.
    void finished(int added, bool import);

private:
    struct Shared;

    void deliver(std::function<void()> event);
    void takeBatch(AddRun::Batch batch);
    void place(const QString& displayName);
    void ended(const AddRun::Summary& summary);
    void sortIn();
    void takeCountry();

    DanceEditScreen& m_screen;
    Request m_request;
    std::shared_ptr<Shared> m_shared;
    std::deque<std::function<void()>> m_pending; // the run's events not yet taken
    bool m_delivering = false;
    bool m_running = false;
    bool m_logFailureShown = false;
    int m_filesDone = 0;
    int m_filesTotal = 0;
    int m_added = 0;
    int m_alreadyAdded = 0;
    int m_missing = 0;
    int m_unmeasured = 0;
    int m_placed = 0;
};
