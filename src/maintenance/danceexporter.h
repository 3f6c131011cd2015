#pragma once

#include "maintenance/danceexport.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Prompts;
class Selector;

// "&Ok" of "Export Selected Dance List": checks the name, takes the dances the
// Selector shows (or the tabular view's rows, when that view is showing) and
// writes the file on a worker thread, atomically. Refusals and failures are
// shown through Prompts; written() tells the window to close.
//
// Thread: UI thread. The services must outlive it; a write still running
// when it goes finishes on its own and reports nothing.
class DanceExporter : public QObject {
    Q_OBJECT
public:
    // The tabular view's rows in its order while that view is showing;
    // nothing while the normal Selector view is.
    using TabularRows = std::function<std::optional<std::vector<DanceExport::TabularRow>>()>;

    struct Services {
        const Selector& selector;
        Prompts& prompts;
        QString programDir;
        TabularRows tabularRows; // unset: the normal view
    };

    explicit DanceExporter(Services services, QObject* parent = nullptr);
    ~DanceExporter() override;

    // Starts writing the list into `folder` (native) under the name typed.
    // False when it was refused (the message was shown) or a write runs.
    bool exportTo(const QString& folder, const QString& name);
    bool running() const { return m_running; }

    // The rows of the normal list: the found dances, as many as the Selector
    // counts, in its order.
    static std::vector<DanceExport::ListRow> listRows(const Selector& selector);

Q_SIGNALS:
    // The file is written; `path` is where.
    void written(const QString& path);
    // The write failed; its message was shown.
    void failed();

private:
    struct Shared;
    void finish(const QString& path, bool ok, const QString& error);

    Services m_s;
    std::shared_ptr<Shared> m_shared;
    bool m_running = false;
};
