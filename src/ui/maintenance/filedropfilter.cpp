/*
 * Turns file drops on a widget into one callback with cleaned local paths and a row. install()
 * attaches the filter to the widget that really receives the drag events; eventFilter() then
 * accepts drags carrying URLs and leaves the others to the widget. On a drop, paths and row are
 * taken at once, but the callback runs from the event loop.
 */
#include "ui/maintenance/filedropfilter.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

FileDropFilter::FileDropFilter(RowAt rowAt, Dropped dropped, QObject* parent)
    : QObject(parent)
    , m_rowAt(std::move(rowAt))
    , m_dropped(std::move(dropped))
{
}

FileDropFilter* FileDropFilter::install(QWidget* widget, RowAt rowAt, Dropped dropped)
{
    // The widget becomes the parent and deletes the filter with itself.
    auto* filter = new FileDropFilter(std::move(rowAt), std::move(dropped), widget);
    QWidget* receiver = widget;
    // Scroll areas get their drag events on the viewport, so drop positions are in viewport
    // coordinates, as rowAt expects.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        receiver = area->viewport();
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(filter);
    return filter;
}

QStringList FileDropFilter::localPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (!move->mimeData()->hasUrls())
            return false; // a list row: the list's own handling
        // Copy is forced because after a move the drag source may delete its originals.
        move->setDropAction(Qt::CopyAction);
        move->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls())
            return false;
        const QStringList paths = localPaths(drop->mimeData()->urls());
        // The row is worked out now, as the list may have changed by the time the callback runs.
        const int row = m_rowAt ? m_rowAt(drop->position().toPoint()) : 0;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The file manager waits for the drop to end; the questions come after.
        QTimer::singleShot(0, this, [this, paths, row] {
            if (m_dropped)
                m_dropped(paths, row);
        });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
