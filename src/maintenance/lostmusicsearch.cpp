#include "maintenance/lostmusicsearch.h"

#include "database/dancetable.h"
#include "database/databasefiles.h"
#include "database/dbproblemlog.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "selector/selector.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <mutex>

namespace {

// A cancelled search's worker may still be running when the next search
// starts: their deletes and appends of db_probs.txt take turns, and one that
// is cancelled by then leaves the file to the new search.
std::mutex logMutex;

} // namespace

LostMusicSearch::LostMusicSearch(Services services, QObject* parent)
    : QObject(parent)
    , m_s(std::move(services))
{
}

LostMusicSearch::~LostMusicSearch()
{
    if (m_shared)
        m_shared->release();
}

bool LostMusicSearch::start(const QString& startingDir)
{
    if (m_running)
        return false;
    if (!m_s.prompts.askYesNo(QString::fromLatin1(QuestionText)))
        return false;
    if (m_running) // a second "Do it" while the question was open
        return false;

    m_running = true;
    m_ended = false;
    m_changed = 0;
    setStatus(QString::fromLatin1(ProgressText));
    showProgress(0);
    m_s.notices.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);

    // One copy of what the search needs, shared with the worker: the UI
    // thread takes a reference count per text and nothing more.
    auto input = std::make_shared<LostMusicRun::Input>();
    const DanceTable& table = m_s.table;
    input->records.reserve(static_cast<std::size_t>(table.count()));
    for (const DanceRecord& dance : table.records())
        input->records.push_back(LostMusicRecord{dance.DisplayName, dance.Filename, dance.Folder});
    input->paths = m_s.paths;
    input->startingDir = startingDir;
    input->startingDirShown = QDir::toNativeSeparators(startingDir);
    m_input = input;

    if (m_shared)
        m_shared->release(); // a cancelled earlier search reports nothing more
    m_shared = std::make_shared<WorkerLink<LostMusicSearch>>(this);

    const QString logPath = QDir(m_s.programDir).filePath(QString::fromLatin1(DatabaseFiles::ProblemLogName));
    // The worker only appends lines without a header, which needs no clock.
    DbProblemLog log(logPath, m_s.clock);
    // On the pool, which the program waits for at its end: a walk cancelled
    // by the window's end stops at its next folder instead of running on
    // while the process tears down.
    QThreadPool::globalInstance()->start(
        [shared = m_shared, input = std::shared_ptr<const LostMusicRun::Input>(input), log, logPath]() mutable {
            {
                // The search starts a fresh log.
                const std::lock_guard lock(logMutex);
                if (!shared->cancel)
                    QFile::remove(logPath);
            }
            int shownPermille = -1;
            LostMusicRun::Hooks hooks;
            hooks.cancel = &shared->cancel;
            hooks.onError = [&shared](const MusicIndex::ReadError& error) {
                shared->post([error](LostMusicSearch& search) { search.showError(error); });
            };
            // The bar moves at most about 30 times a second: each report wakes the
            // UI thread, and a report per folder would cost it more than the bar is worth.
            hooks.onProgress = [&shared, &shownPermille,
                                lastShown = std::chrono::steady_clock::time_point()](double fraction) mutable {
                const int permille = static_cast<int>(fraction * 1000);
                const auto now = std::chrono::steady_clock::now();
                if (permille == shownPermille || now - lastShown < std::chrono::milliseconds(30))
                    return;
                shownPermille = permille;
                lastShown = now;
                shared->post([fraction](LostMusicSearch& search) { search.showProgress(fraction); });
            };
            const LostMusicOutcome outcome = LostMusicRun::run(*input, hooks);
            bool logFailed = false;
            if (!outcome.cancelled && !outcome.notFoundLines.isEmpty()) {
                const std::lock_guard lock(logMutex);
                logFailed = !shared->cancel && !log.append(outcome.notFoundLines);
            }
            shared->post([outcome, logFailed](LostMusicSearch& search) { search.finish(outcome, logFailed); });
        });
    return true;
}

void LostMusicSearch::cancel()
{
    if (!m_running)
        return;
    m_shared->release();
    m_running = false;
    m_input.reset();
    m_s.notices.noticeOff();
    showProgress(0);
    Q_EMIT finished();
}

QString LostMusicSearch::unexpectedErrorText(const MusicIndex::ReadError& error)
{
    return QStringLiteral("Error: ") + QString::number(error.number) + QStringLiteral(" - ") + error.description +
           QStringLiteral("\n Seeking ") + error.path;
}

void LostMusicSearch::showProgress(double fraction)
{
    const double shown = fraction * 0.98;
    if (shown == m_progress)
        return;
    m_progress = shown;
    Q_EMIT progressChanged();
}

void LostMusicSearch::showError(const MusicIndex::ReadError& error)
{
    queueMessage(unexpectedErrorText(error), QString::fromLatin1(UnexpectedErrorTitle));
}

void LostMusicSearch::finish(const LostMusicOutcome& outcome, bool logFailed)
{
    if (!m_running)
        return;
    apply(outcome);
    m_input.reset();
    m_running = false;
    m_ended = true;
    m_progress = 0;
    Q_EMIT progressChanged();
    m_s.notices.noticeOff();
    setStatus(QString::fromLatin1(logFailed ? DoneText : DoneSeeLogText));
    Q_EMIT finished();
    if (logFailed)
        queueMessage(QString::fromLatin1(LogLockedText), QString());
}

void LostMusicSearch::apply(const LostMusicOutcome& outcome)
{
    DanceTable& table = m_s.table;
    QHash<QString, QString> changed;
    for (const LostMusicFind& find : outcome.finds) {
        const LostMusicRecord& searched = m_input->records[static_cast<std::size_t>(find.index)];
        auto isSearched = [&searched](const DanceRecord& dance) {
            return dance.DisplayName == searched.displayName && dance.Filename == searched.filename &&
                   dance.Folder == searched.folder;
        };
        int at = find.index;
        if (at >= table.count() || !isSearched(table[at])) {
            at = table.FindDanceByName(searched.displayName);
            if (at >= table.count() || !isSearched(table[at]))
                continue;
        }
        table[at].Folder = find.storedFolder;
        changed.insert(searched.displayName, find.storedFolder);
        ++m_changed;
    }
    m_s.selector.updateFolders(changed);
}

void LostMusicSearch::setStatus(const QString& text)
{
    if (text == m_status)
        return;
    m_status = text;
    Q_EMIT statusChanged();
}

void LostMusicSearch::queueMessage(const QString& text, const QString& title)
{
    m_messages.emplace_back(text, title);
    showMessages();
}

void LostMusicSearch::showMessages()
{
    if (m_showingMessage)
        return;
    m_showingMessage = true;
    const QPointer<LostMusicSearch> alive(this);
    while (!m_messages.empty()) {
        const auto [text, title] = m_messages.front();
        m_messages.pop_front();
        m_s.prompts.message(text, title);
        if (!alive)
            return;
    }
    m_showingMessage = false;
}
