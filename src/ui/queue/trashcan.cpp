/*
 * Draws a can in one of three looks and reports drops through dropped(). Two inputs decide the
 * look: m_greyShown, set from outside, and a drag over the widget, which wins while it lasts. When
 * the drag leaves or drops, the look is worked out again from m_greyShown, so a change made in the
 * meantime is not lost.
 */
#include "ui/queue/trashcan.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

TrashCan::TrashCan(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setAccessibleName(QStringLiteral("Trash can"));
    setToolTip(QStringLiteral("Drag a Program or Holder entry here to remove it"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TrashCan::sizeHint() const
{
    // Follows the font: a line height of 16 gives 48 high and 48 * 4 / 5 = 38 wide.
    const int side = fontMetrics().height() * 3;
    return QSize(side * 4 / 5, side);
}

void TrashCan::setLook(Look look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void TrashCan::setGreyShown(bool shown)
{
    // Stored even while pink, because dragLeaveEvent and dropEvent return to it.
    m_greyShown = shown;
    if (m_look != Look::Pink)
        setLook(shown ? Look::Grey : Look::Hidden);
}

void TrashCan::paintEvent(QPaintEvent*)
{
    if (m_look == Look::Hidden)
        return;
    const bool pink = m_look == Look::Pink;
    const QColor body = pink ? QColor(255, 150, 190) : QColor(160, 160, 160);
    const QColor edge = pink ? QColor(170, 40, 100) : QColor(90, 90, 90);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin of 2 keeps the outline, half of which falls outside the shapes, within the
    // widget.
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    const qreal w = area.width();
    const qreal h = area.height();
    const qreal lidHeight = h * 0.10;
    // The outline grows with the can but stays at 1.5 or more: a width of 34 gives 1.5, one of 48
    // gives 2.
    QPen pen(edge, std::max<qreal>(1.5, w / 24));
    painter.setPen(pen);

    // Handle and lid.
    const QRectF handle(area.left() + w * 0.36, area.top(), w * 0.28, lidHeight * 1.4);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(handle, 2, 2);
    const QRectF lid(area.left(), area.top() + lidHeight, w, lidHeight);
    painter.setBrush(body);
    painter.drawRoundedRect(lid, 2, 2);

    // The can narrows towards its foot.
    const qreal top = lid.bottom() + lidHeight * 0.4;
    QPainterPath can;
    can.moveTo(area.left() + w * 0.08, top);
    can.lineTo(area.right() - w * 0.08, top);
    can.lineTo(area.right() - w * 0.18, area.bottom());
    can.lineTo(area.left() + w * 0.18, area.bottom());
    can.closeSubpath();
    painter.drawPath(can);

    // Ribs.
    for (const qreal x : {0.34, 0.5, 0.66}) {
        // Spreads the ribs a little at the top so that they lean with the sides: 0.34 becomes
        // 0.324 there, 0.5 stays upright.
        const qreal topX = area.left() + w * (0.5 + (x - 0.5) * 1.1);
        const qreal footX = area.left() + w * x;
        painter.drawLine(QPointF(topX, top + h * 0.08), QPointF(footX, area.bottom() - h * 0.08));
    }
}

void TrashCan::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<Drag> drag = QueueDragMime::read(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    // A dance from the Selector is taken too (so the can lights up under it),
    // and dropping it there does nothing.
    event->acceptProposedAction();
    setLook(Look::Pink);
}

void TrashCan::dragLeaveEvent(QDragLeaveEvent* event)
{
    setLook(m_greyShown ? Look::Grey : Look::Hidden);
    event->accept();
}

void TrashCan::dropEvent(QDropEvent* event)
{
    // No dragLeave comes before a drop, so pink is taken back here, also for a drop that is
    // refused.
    setLook(m_greyShown ? Look::Grey : Look::Hidden);
    const std::optional<Drag> drag = QueueDragMime::read(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT dropped(*drag);
}
