/*
 * Runs one add at a time on a pool thread and brings its results back to the runner's own thread.
 * start() takes a snapshot of the table and settings, and the worker posts each batch and finally
 * the summary as queued events. deliver() plays these one after another: takeBatch() appends
 * dances to the end of the live table, and ended() sorts them in and tells the user the outcome.
 * Shared is the only link between worker and runner, and it outlives whichever of them goes first.
 */
#include "maintenance/addrunner.h"

#include "database/dancetable.h"
#include "database/databasefiles.h"
#include "database/dbproblemlog.h"
#include "maintenance/addingtexts.h"
#include "maintenance/danceeditscreen.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "selector/selector.h"
#include "selector/selectorlists.h"
#include "session/session.h"

#include <QDir>
#include <QThreadPool>

#include <mutex>

// What the worker shares with the runner: the way back to it (gone once the
// runner is) and the cancel flag.
struct AddRunner::Shared {
    // Guards `owner`. The cancel flag is atomic, because the run reads it without the lock.
    std::mutex mutex;
    AddRunner* owner = nullptr;
    std::atomic<bool> cancel{false};

    // Called on the worker to have `step` run on the runner's thread; dropped once the owner is
    // gone.
    template <typename Step> void post(Step step)
    {
        // Held until the event is queued, so the destructor cannot finish between the test and the
        // call. Qt discards events still queued for an object that is destroyed.
        const std::lock_guard lock(mutex);
        if (!owner)
            return;
        QMetaObject::invokeMethod(
            owner,
            [target = owner, step = std::move(step)]() mutable {
                target->deliver([target, step = std::move(step)]() mutable { step(*target); });
            },
            Qt::QueuedConnection);
    }
};

AddRunner::AddRunner(DanceEditScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
{
}

// Does not wait for the worker, which keeps Shared alive through its own pointer and stops at its
// next look at the flag.
AddRunner::~AddRunner()
{
    if (m_shared) {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->owner = nullptr;
        m_shared->cancel = true;
    }
}

// A second call during a run is ignored. The counters are reset here and not at the end, so they
// can still be read after a run.
void AddRunner::start(const Request& request)
{
    if (m_running)
        return;
    const DanceEditServices& s = m_screen.services();
    m_request = request;
    m_running = true;
    m_logFailureShown = false;
    m_filesDone = 0;
    m_filesTotal = 0;
    m_added = 0;
    m_alreadyAdded = 0;
    m_missing = 0;
    m_unmeasured = 0;
    m_placed = 0;
    Q_EMIT changed();

    // What is in memory goes to the file before anything is added.
    if (s.writeDatabase)
        s.writeDatabase(false);

    // Held by a shared pointer because the pool's function object may be copied, and the table
    // should not be copied with it.
    auto input = std::make_shared<AddRun::Input>();
    input->table = s.session.dances().records();
    input->paths = s.paths;
    if (request.import) {
        input->files = request.files;
    } else {
        input->topDirectory = request.topDirectory;
        input->subfolders = request.subfolders;
    }
    input->attributes = m_screen.working();
    input->lastPlayed = QDateTime(s.clock.today().addDays(-10000), QTime(0, 0), Qt::UTC);
    input->retainExactDuplicates = request.retainExactDuplicates;
    // Worked out once from the table as it stands now; the run counts its new dances against it.
    input->room = DanceTable::MaxDances - s.session.dances().count();
    input->logPath = QDir(s.programDir).filePath(QString::fromLatin1(DatabaseFiles::ProblemLogName));
    // Built here because the header needs the real clock, which the run is not given.
    input->logHeader = DbProblemLog(input->logPath, s.clock).headerLine();

    // A new object for each run, so an earlier cancel does not carry over.
    m_shared = std::make_shared<Shared>();
    m_shared->owner = this;
    QThreadPool::globalInstance()->start([shared = m_shared, input = std::shared_ptr<const AddRun::Input>(input),
                                          measure = request.measure] {
        AddRun::Hooks hooks;
        hooks.cancel = &shared->cancel;
        hooks.measure = measure;
        hooks.deliver = [&shared](AddRun::Batch&& batch) {
            shared->post([batch = std::move(batch)](AddRunner& runner) mutable { runner.takeBatch(std::move(batch)); });
        };
        const AddRun::Summary summary = AddRun::run(*input, hooks);
        // Posted after the last batch from the same thread, so it arrives after all of them.
        shared->post([summary](AddRunner& runner) { runner.ended(summary); });
    });
}

// Only asks the worker to stop. Batches under way and ended() still arrive, and what was added is
// kept.
void AddRunner::cancel()
{
    if (m_shared)
        m_shared->cancel = true;
}

void AddRunner::deliver(std::function<void()> event)
{
    // A message box of one event runs the event loop, which may bring the
    // next: that one waits until this one is done, so the events keep their order.
    m_pending.push_back(std::move(event));
    if (m_delivering)
        return;
    m_delivering = true;
    while (!m_pending.empty()) {
        // Taken out of the queue before it runs, since the event may bring others that are
        // appended meanwhile.
        const std::function<void()> next = std::move(m_pending.front());
        m_pending.pop_front();
        next();
    }
    m_delivering = false;
}

void AddRunner::takeBatch(AddRun::Batch batch)
{
    if (!m_running)
        return;
    const DanceEditServices& s = m_screen.services();
    DanceTable& table = s.session.dances();
    for (DanceRecord& record : batch.added) {
        // Copied first, as the record is moved into the table and place() still needs the name.
        const QString name = record.DisplayName;
        table.append(std::move(record));
        ++m_added;
        if (m_request.import)
            place(name);
    }
    m_alreadyAdded += batch.alreadyAdded;
    m_missing += batch.missing;
    m_unmeasured += batch.unmeasured;
    // The batch carries running totals for these two, so they are assigned, while the counts above
    // are per batch and are summed.
    m_filesDone = batch.filesDone;
    m_filesTotal = batch.filesTotal;
    if (!batch.added.empty())
        m_screen.markDanceAdded();
    Q_EMIT changed();
    // With the screen closed the dances are still taken over; only the messages are left out.
    if (!m_screen.isOpen())
        return;
    for (const QString& message : std::as_const(batch.messages))
        s.prompts.message(message);
    if (batch.logFailed && !m_logFailureShown) {
        // Once a run: the next files would only say the same.
        m_logFailureShown = true;
        s.prompts.message(AddingTexts::runLogUnwritable());
    }
}

// Puts an imported dance where the files were dropped. Dropped at row 5, three dances go to rows
// 5, 6 and 7; a dance the Program refuses does not use up a row.
void AddRunner::place(const QString& displayName)
{
    const DanceEditServices& s = m_screen.services();
    switch (static_cast<DanceEditScreen::DropTarget>(m_request.target)) {
    case DanceEditScreen::DropTarget::Program:
        // Each dance goes below the one placed before it, so the dropped
        // files keep the imported-files list's order in the Program.
        if (s.program.InsertIntoProgram(m_request.row + m_placed, s.program.entryFor(displayName)))
            ++m_placed;
        break;
    case DanceEditScreen::DropTarget::Holder:
        s.holder.AppendToHolder(s.program.entryFor(displayName));
        break;
    case DanceEditScreen::DropTarget::Playlist:
        if (s.playlist) {
            s.playlist->insertDance(m_request.row + m_placed, displayName);
            ++m_placed;
        }
        break;
    case DanceEditScreen::DropTarget::Selector:
        break;
    }
}

// Sorts once at the end instead of per batch. The reset has to follow, because rows have moved.
void AddRunner::sortIn()
{
    Session& session = m_screen.services().session;
    session.dances().sortByName();
    session.notifyDancesReset();
}

void AddRunner::takeCountry()
{
    // A new country joins the screen's list and the main window's Country list.
    const QString country = m_screen.working().Country.trimmed();
    // Compared without letter case, so "france" is not added beside "France".
    if (country.isEmpty() || m_screen.countries().contains(country, Qt::CaseInsensitive))
        return;
    m_screen.addCountry(country);
    const DanceEditServices& s = m_screen.services();
    s.session.pickLists().addCountry(country);
    QStringList regions;
    // setLists() is given the whole Country list, so the region entries, which start with a space,
    // are collected from the old one and passed in again.
    for (const QString& entry : s.selector.countryEntries()) {
        if (entry.startsWith(u' ') && entry != QLatin1String(SelectionCriteria::AllCountries))
            regions.append(entry);
    }
    s.selector.setLists(SelectorLists::countryEntries(m_screen.countries(), regions),
                        s.selector.choreographerEntries());
}

// Decides what to tell the user from the totals of all batches. The state is cleared before the
// first message box, as a box runs the event loop.
void AddRunner::ended(const AddRun::Summary& summary)
{
    if (!m_running)
        return;
    m_running = false;
    m_shared.reset();
    const DanceEditServices& s = m_screen.services();
    if (!m_screen.isOpen()) {
        // Closed meanwhile: what was added goes into its place, quietly.
        if (m_added > 0)
            sortIn();
        Q_EMIT changed();
        Q_EMIT finished(m_added, m_request.import);
        return;
    }
    Prompts& prompts = s.prompts;
    Notices& notice = m_screen.notice();
    if (summary.limitReached)
        prompts.message(AddingTexts::groupLimit());
    takeCountry();
    // With nothing added there is nothing to sort, and the message depends on whether files were
    // found already added.
    if (m_added == 0) {
        notice.noticeOff();
        prompts.message(m_request.import ? AddingTexts::nothingImported(m_alreadyAdded > 0)
                                         : AddingTexts::nothingFound(m_alreadyAdded > 0));
    } else {
        notice.noticeOn(AddingTexts::sortingNotice(), false);
        sortIn();
    }
    if (m_missing > 0)
        prompts.message(AddingTexts::missingCount(m_missing, s.programDir));
    if (m_added > 0) {
        notice.noticeOff();
        if (m_unmeasured > 0) {
            prompts.message(AddingTexts::defaulted(m_request.import));
        } else {
            notice.noticeOn(AddingTexts::addedInOrderNotice(), true);
            notice.startNoticeTimer();
        }
    }
    Q_EMIT changed();
    Q_EMIT finished(m_added, m_request.import);
}
