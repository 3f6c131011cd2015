/*
 * Walks the dance table record by record on the UI thread, pairing each record with the file
 * result a RecheckScan has ready. start() asks, resets the state and launches the scan; pump()
 * then takes results in table order and passes them to checkRecord(). It leaves when a result is
 * not there yet, a slice is used up or a log write is under way, and ready(), schedule() or
 * problemWritten() brings it back. A check ends through finish(), then makeKeys() where a sort
 * follows, then complete().
 */
#include "maintenance/recheck.h"

#include "audio/audioengine.h"
#include "audio/filelength.h"
#include "database/dbproblemlog.h"
#include "platform/diskqueue.h"
#include "platform/namecollation.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "playback/progressmarker.h"
#include "session/session.h"

#include <QDir>
#include <QElapsedTimer>

#include <optional>

using namespace RecheckRules;

namespace {

// The UI thread's share of one slice of records: well within one frame.
constexpr qint64 SliceMs = 5;

} // namespace

int Recheck::barFor(int index, int count)
{
    // The product is made in 64 bits, since it outgrows an int at an index of about 550,000. The
    // division truncates: index 1 of 7 gives 557 and index 6 gives 3342, so the last record stays
    // short of the full bar. An empty table gives 0 instead of a division by zero.
    return count > 0 ? static_cast<int>(static_cast<qint64>(index) * ProgressMarker::Units / count) : 0;
}

Recheck::Recheck(Services services, QObject* parent)
    : QObject(parent)
    , m_s(std::move(services))
{
}

Recheck::~Recheck()
{
    // The log's lines still waiting reach the disk; then the workers end.
    m_disk.reset();
    // Destroying a scan joins its threads, so this can wait for a measurement still under way.
    m_scan.reset();
    m_stoppedScans.clear();
}

void Recheck::start()
{
    if (m_running)
        return;
    if (m_s.engine.activity() != AudioEngine::Activity::Stopped) {
        m_s.prompts.message(playingMessage());
        return;
    }
    if (!ask(startQuestion(), true))
        return;

    const DanceTable& table = m_s.session.dances();
    m_count = table.count();
    m_next = 0;
    m_counts = {};
    m_end = End::Completed;
    m_ending = false;
    m_cancelRequested = false;
    m_reportStarted = false;
    m_logUnusable = false;
    m_waitingForLog = false;
    m_before.clear();
    m_before.reserve(static_cast<size_t>(m_count));
    m_keys.clear();
    m_keys.reserve(static_cast<size_t>(m_count));
    std::vector<RecheckScan::Place> places;
    places.reserve(static_cast<size_t>(m_count));
    for (const DanceRecord& record : table.records())
        places.push_back({record.Folder, record.Filename});

    // Set before the signals go out, so a slot that calls running() or start() already finds the
    // check under way.
    m_running = true;
    Q_EMIT runningChanged(true);
    m_s.notices.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
    m_panel = Panel{true, m_count, 0, 0};
    Q_EMIT panelChanged();

    RecheckScan::Measure measure = m_s.measure;
    if (!measure)
        measure = [](const QString& path) {
            return FileLength::measureSeconds(path);
        };
    m_scan = std::make_unique<RecheckScan>(std::move(places), m_s.paths, std::move(measure), m_s.threads);
    connect(m_scan.get(), &RecheckScan::ready, this, &Recheck::pump);
    m_scan->start();
    schedule(); // an empty table ends at once
}

void Recheck::cancel()
{
    if (!m_running || m_ending)
        return;
    // Only a request: pump() reads it before it takes the next record. The queued turn is needed
    // because the check may be idle, waiting for a file that takes long to measure.
    m_cancelRequested = true;
    schedule();
}

void Recheck::flushLog()
{
    // The queue is made with the first line to be written; without one there is nothing to wait
    // for.
    if (m_disk)
        m_disk->flush();
}

// One queued turn at a time; it takes up whatever the check is doing then.
void Recheck::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the work, so pump() or makeKeys() can queue the next turn when its
            // slice runs out.
            m_scheduled = false;
            if (m_ending)
                makeKeys();
            else
                pump();
        },
        Qt::QueuedConnection);
}

void Recheck::pump()
{
    // A question on screen lets events run: the check goes on once it is answered.
    if (!m_running || m_ending || m_asking || m_waitingForLog)
        return;
    QElapsedTimer slice;
    slice.start();
    const int shownNumber = m_panel.number;
    const auto showProgress = [this, shownNumber] {
        if (m_panel.number != shownNumber)
            Q_EMIT panelChanged();
    };
    for (;;) {
        // The ways to end are tried before each record. A replaced table is noticed by its changed
        // count; if that happens after the last record, Completed wins here and makeKeys()
        // compares the count again before anything is sorted.
        std::optional<End> end;
        if (m_cancelRequested)
            end = End::Cancelled;
        else if (m_next >= m_count)
            end = End::Completed;
        else if (m_s.session.dances().count() != m_count)
            end = End::TableReplaced;
        if (end) {
            showProgress();
            finish(*end);
            return;
        }
        RecheckScan::File file;
        if (!m_scan->take(m_next, file))
            break; // ready() brings the rest
        const Step step = checkRecord(m_next, file);
        if (step == Step::Stop)
            return;
        if (step == Step::Wait)
            break;
        // Tested after a record is done, so every turn that finds a result moves at least one
        // record on, however slow it was.
        if (slice.elapsed() >= SliceMs) {
            schedule();
            break;
        }
    }
    showProgress();
}

Recheck::Step Recheck::checkRecord(int index, const RecheckScan::File& file)
{
    DanceRecord& record = m_s.session.dances()[index];
    // Copied before any change and in table order, so stopForSpeaker() can put record i back from
    // m_before[i].
    m_before.push_back(record);
    m_next = index + 1;
    m_panel.number = index + 1;
    m_panel.bar = barFor(index, m_count);

    const double measured = file.found && file.seconds >= 0 ? file.seconds : Unmeasured;
    if (file.found)
        record.Duration = checkedDuration(record.Duration, measured);
    else
        record.DisplayName = markedName(record.DisplayName);
    // Made after the mark may have been added, so the dance is sorted by the name it now shows.
    m_keys.push_back(NameCollation::instance().key(record.DisplayName));
    count(m_counts, file.found, measured);

    // The panel is announced before the question, since pump() announces progress only when its
    // slice ends and the question would leave an older number on screen.
    if (asksSpeakerQuestion(m_counts, file.found, measured)) {
        Q_EMIT panelChanged();
        if (ask(speakerQuestion(), false)) {
            stopForSpeaker(index);
            return Step::Stop;
        }
    }
    // A problem holds the check until its lines are written, unless the user has chosen to go on
    // without the log.
    if ((file.found && measured >= 0) || m_logUnusable)
        return Step::Next;
    writeProblem(index);
    return Step::Wait;
}

void Recheck::writeProblem(int index)
{
    QStringList lines;
    // The header and explanation travel in the same append as the first problem, so a check
    // without problems never writes them.
    if (!m_reportStarted) {
        m_reportStarted = true;
        lines << DbProblemLog(QString(), m_s.clock).headerLine() << problemReportLines();
    }
    const DanceRecord& record = m_s.session.dances()[index];
    lines << problemEntry(record.Folder, record.Filename);
    m_waitingForLog = true;
    appendToLog(std::move(lines), true);
}

void Recheck::appendToLog(QStringList lines, bool answer)
{
    if (!m_disk)
        m_disk = std::make_unique<DiskQueue>();
    const QString path = QDir(m_s.programDir).filePath(QStringLiteral("db_probs.txt"));
    const Clock& clock = m_s.clock;
    // The append runs on the disk thread; with `answer` its result comes back as a queued call, so
    // problemWritten() touches the check's state on the UI thread only. Without it the result is
    // dropped.
    m_disk->post([this, path, lines = std::move(lines), answer, &clock] {
        const bool ok = DbProblemLog(path, clock).append(lines);
        if (answer)
            QMetaObject::invokeMethod(
                this, [this, ok] { problemWritten(ok); }, Qt::QueuedConnection);
    });
}

void Recheck::problemWritten(bool ok)
{
    m_waitingForLog = false;
    if (!m_running || m_ending)
        return;
    // Yes ends the check without a report, though the table is still sorted. No sets
    // m_logUnusable, after which checkRecord() writes no more problems and this question does not
    // return.
    if (!ok && !m_logUnusable) {
        m_s.notices.noticeOff();
        if (ask(logQuestion(), true)) {
            finish(End::LogRefused);
            return;
        }
        m_logUnusable = true;
    }
    pump();
}

void Recheck::stopForSpeaker(int index)
{
    if (!m_logUnusable)
        appendToLog(speakerStopLines(), false);
    // Every record checked goes back as it was: the shutdown writes the table.
    DanceTable& table = m_s.session.dances();
    // The table has not been sorted yet, so positions still match those in m_before. The extra
    // bounds keep the loop inside both lists if the table has become shorter.
    for (int i = 0; i <= index && i < table.count() && i < static_cast<int>(m_before.size()); ++i)
        table[i] = m_before[static_cast<size_t>(i)];
    m_s.session.setKeepRecoveryFiles(true);
    finish(End::SpeakerStop);
}

// The records are checked: the panel shows the player again. What comes next
// needs the sort key of every record; those of a check ended early are made
// here first, a slice at a time.
void Recheck::finish(End end)
{
    m_end = end;
    m_ending = true;
    m_cancelRequested = false;
    if (m_scan) {
        // The scan is set aside rather than destroyed, because its destructor joins the threads
        // and would hold up the window during a long measurement. It is disconnected so that a
        // late ready() cannot drive a following check.
        m_scan->stop();
        disconnect(m_scan.get(), nullptr, this, nullptr);
        m_stoppedScans.push_back(std::move(m_scan));
    }
    std::erase_if(m_stoppedScans, [](const std::unique_ptr<RecheckScan>& scan) { return scan->ended(); });
    m_panel.shown = false;
    Q_EMIT panelChanged();
    if (end == End::SpeakerStop || end == End::TableReplaced)
        complete();
    else
        makeKeys();
}

void Recheck::makeKeys()
{
    if (!m_ending)
        return;
    const DanceTable& table = m_s.session.dances();
    // Compared again on every turn, as the table could be replaced between two slices and the keys
    // would then belong to other records.
    if (table.count() != m_count) {
        m_end = End::TableReplaced;
        complete();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    const NameCollation& collation = NameCollation::instance();
    // The number of keys is also the index of the next record without one. A check cancelled after
    // 40 of 100 records goes on at index 40; a completed one has all its keys and skips the loop.
    while (static_cast<int>(m_keys.size()) < m_count) {
        m_keys.push_back(collation.key(table[static_cast<int>(m_keys.size())].DisplayName));
        if (slice.elapsed() >= SliceMs) {
            schedule();
            return;
        }
    }
    complete();
}

void Recheck::complete()
{
    m_running = false;
    m_ending = false;
    m_s.notices.noticeOff();
    Q_EMIT runningChanged(false);
    switch (m_end) {
    case End::TableReplaced:
        break;
    case End::SpeakerStop:
        m_before.clear();
        m_keys.clear();
        flushLog(); // the program ends next
        Q_EMIT finished();
        if (m_s.endProgram)
            m_s.endProgram();
        return;
    case End::LogRefused:
        // No summary is shown, but the records checked keep their new names and lengths, so the
        // table is sorted as after a cancel.
        sortTable();
        break;
    case End::Completed:
    case End::Cancelled:
        report();
        sortTable();
        break;
    }
    m_before.clear();
    m_keys.clear();
    Q_EMIT finished();
}

void Recheck::report()
{
    const bool logUsable = !m_logUnusable;
    if (logUsable)
        appendToLog(summaryLines(m_counts.problems), false);
    m_s.prompts.message(summaryMessage(m_counts, logUsable, QDir::toNativeSeparators(m_s.programDir)));
}

void Recheck::sortTable()
{
    m_s.notices.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
    // Needs one key per record in the table's present order, which is why makeKeys() fills the
    // list first and complete() clears it only afterwards.
    m_s.session.dances().sortByKeys(m_keys);
    // The Selector applies its selection to the sorted table.
    m_s.session.notifyDancesReset();
    m_s.notices.noticeOff();
}

bool Recheck::ask(const QString& text, bool defaultYes)
{
    // Keeps pump() out while the prompt lets events run; otherwise a ready() arriving meanwhile
    // would check further records underneath the question.
    m_asking = true;
    const bool yes = m_s.prompts.askYesNo(text, defaultYes ? Prompts::Default::First : Prompts::Default::Second);
    m_asking = false;
    return yes;
}
