/*
 * Accepts drags that QueueDragMime can read and passes a drop on through dropped(), changing no
 * queue itself. The highlight is switched on when a drag enters and off when it leaves or drops,
 * by rewriting two palette colours.
 */
#include "ui/queue/teachingtarget.h"

#include <QDragEnterEvent>
#include <QMimeData>

TeachingTarget::TeachingTarget(QWidget* parent)
    : QLabel(QString::fromLatin1(Caption), parent)
{
    setAccessibleName(QString::fromLatin1(Caption));
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // Needed for the Window colour from setLit to be painted behind the text.
    setAutoFillBackground(true);
    setMargin(fontMetrics().averageCharWidth());
    setLit(false);
}

void TeachingTarget::setLit(bool lit)
{
    m_lit = lit;
    QPalette look = palette();
    // The normal colours come from the parent, since this widget's own palette may still hold the
    // lit ones.
    const QPalette normal = parentWidget() ? parentWidget()->palette() : QPalette();
    look.setColor(QPalette::Window, lit ? QColor(160, 60, 60) : normal.color(QPalette::Window));
    look.setColor(QPalette::WindowText, lit ? QColor(Qt::white) : normal.color(QPalette::WindowText));
    setPalette(look);
}

void TeachingTarget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!QueueDragMime::read(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setLit(true);
}

void TeachingTarget::dragLeaveEvent(QDragLeaveEvent* event)
{
    setLit(false);
    event->accept();
}

void TeachingTarget::dropEvent(QDropEvent* event)
{
    // A drop arrives without a dragLeave before it, so the highlight has to be cleared here too.
    setLit(false);
    const std::optional<Drag> drag = QueueDragMime::read(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT dropped(*drag);
}
