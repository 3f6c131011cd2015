#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <functional>

class QWidget;

// Makes a list of the main window a drop target for music files dragged from
// the desktop's file manager (text/uri-list), beside the drops of list rows
// it takes already. The local files among the dropped items go to `dropped`
// with the row under the pointer; which of them may be added is the adding
// logic's decision. The call comes after the drop has finished, so a message
// it shows does not hold the file manager's drag. Owned by the widget.
class FileDropFilter : public QObject {
    Q_OBJECT
public:
    using RowAt = std::function<int(const QPoint& viewportPoint)>;
    using Dropped = std::function<void(const QStringList& nativePaths, int row)>;

    // Installs itself on `widget` (on its viewport for an item view). `rowAt`
    // may be empty (a target without rows: row 0).
    static FileDropFilter* install(QWidget* widget, RowAt rowAt, Dropped dropped);

    // The native paths of the local files among `urls`, in their order; other
    // URLs (a web address) are left out.
    static QStringList localPaths(const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileDropFilter(RowAt rowAt, Dropped dropped, QObject* parent);

    RowAt m_rowAt;
    Dropped m_dropped;
};
