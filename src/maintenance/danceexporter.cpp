/*
 * Builds the dance list on the calling thread, then encodes and writes it on a detached thread.
 * exportTo() turns away a second call while one runs, and the result comes back as a queued call
 * to finish(), which frees the exporter for the next export. The worker reaches the exporter only
 * through the mutex-guarded owner pointer in Shared, which the destructor clears.
 */
#include "maintenance/danceexporter.h"

#include "platform/prompts.h"
#include "selector/selector.h"

#include <QDir>

#include <mutex>
#include <thread>

// The way back from the worker to the exporter, cut when the exporter goes.
struct DanceExporter::Shared {
    std::mutex mutex;
    DanceExporter* owner = nullptr;
};

DanceExporter::DanceExporter(Services services, QObject* parent)
    : QObject(parent)
    , m_s(std::move(services))
    , m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

DanceExporter::~DanceExporter()
{
    // Waits while the worker is posting its result, so the exporter cannot vanish between the
    // worker's null check and its invokeMethod call.
    const std::lock_guard lock(m_shared->mutex);
    m_shared->owner = nullptr;
}

std::vector<DanceExport::ListRow> DanceExporter::listRows(const Selector& selector)
{
    std::vector<DanceExport::ListRow> rows;
    const FoundList& found = selector.dancesSelected();
    rows.reserve(static_cast<std::size_t>(found.count()));
    for (const DanceRecord& dance : found)
        rows.push_back(DanceExport::ListRow{dance.DisplayName, dance.Country, dance.Choreographer, dance.Filename});
    return rows;
}

bool DanceExporter::exportTo(const QString& folder, const QString& name)
{
    if (m_running)
        return false;
    const QString refused = DanceExport::refusal(folder, name, m_s.programDir);
    if (!refused.isEmpty()) {
        m_s.prompts.message(refused);
        return false;
    }
    const QString path = QDir(folder).filePath(DanceExport::fileNameFor(name));

    // The texts are shared, not copied: taking them costs the UI thread a
    // reference count per field; encoding and writing happen on the worker.
    std::optional<std::vector<DanceExport::TabularRow>> tabular;
    if (m_s.tabularRows)
        tabular = m_s.tabularRows();
    std::vector<DanceExport::ListRow> rows;
    // Only an unset optional selects the normal list; a tabular view with zero rows still exports
    // as tabular.
    if (!tabular)
        rows = listRows(m_s.selector);

    m_running = true;
    std::thread([shared = m_shared, path, rows = std::move(rows), tabular = std::move(tabular)] {
        const QByteArray bytes = tabular ? DanceExport::tabularList(*tabular) : DanceExport::normalList(rows);
        QString error;
        const bool ok = DanceExport::write(path, bytes, &error);
        // The lock is taken only after the write, so the destructor never waits for the disk.
        const std::lock_guard lock(shared->mutex);
        if (DanceExporter* owner = shared->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, path, ok, error] { owner->finish(path, ok, error); }, Qt::QueuedConnection);
        }
    }).detach();
    return true;
}

void DanceExporter::finish(const QString& path, bool ok, const QString& error)
{
    // Cleared before either signal, so a slot may start another export.
    m_running = false;
    if (ok) {
        Q_EMIT written(path);
        return;
    }
    m_s.prompts.message(DanceExport::failureText(path, error));
    Q_EMIT failed();
}
