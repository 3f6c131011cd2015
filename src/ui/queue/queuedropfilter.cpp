/*
 * Watches a widget's drag events from outside and answers them in its place. The drop table is
 * asked while the drag hovers and once more on the drop, so the cursor's feedback and the result
 * follow the same rule. An accepted drop goes first to the callback, then out as a signal.
 */
#include "ui/queue/queuedropfilter.h"

#include "ui/queue/queuedragmime.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QWidget>

QueueDropFilter::QueueDropFilter(DropTarget target, Perform perform, QObject* parent)
    : QObject(parent)
    , m_target(target)
    , m_perform(std::move(perform))
{
}

QueueDropFilter* QueueDropFilter::install(QWidget* widget, DropTarget target, Perform perform)
{
    // Parented to the widget, not the viewport, so the filter lives as long as the widget does.
    auto* filter = new QueueDropFilter(target, std::move(perform), widget);
    // An item view receives drags on its viewport.
    QWidget* receiver = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        receiver = area->viewport();
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(filter);
    return filter;
}

bool QueueDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* move = static_cast<QDragMoveEvent*>(event);
        const std::optional<Drag> drag = QueueDragMime::read(move->mimeData());
        if (drag && decideDrop(*drag, m_target, 0).action != DropAction::Nothing)
            move->acceptProposedAction();
        else
            move->ignore();
        // Returning true keeps the event from the widget, whose own drag handling would otherwise
        // override the answer given here.
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<Drag> drag = QueueDragMime::read(drop->mimeData());
        if (!drag || decideDrop(*drag, m_target, 0).action == DropAction::Nothing) {
            drop->ignore();
            return true;
        }
        // Reports a move to the drag's source, whatever action was proposed.
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        // The callback may be empty; the signal goes out either way, after the work is done.
        if (m_perform)
            m_perform(*drag, m_target);
        Q_EMIT dropped(*drag);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
