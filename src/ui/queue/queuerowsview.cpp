/*
 * Shows a QueueRowsModel at a fixed height and turns mouse, wheel and drag events into signals,
 * without changing the model itself. Most handlers do not call the base class, so the item view's
 * own selection, scrolling and drag handling stay out of play. A left press runs a whole drag
 * inside startDrag; drags coming in are decoded from their mime data on each event, and m_line
 * holds the insertion line that paintEvent draws over the rows.
 */
#include "ui/queue/queuerowsview.h"

#include "ui/dragicons.h"
#include "ui/queue/queuerowdelegate.h"
#include "ui/queue/queuerowsmodel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

QueueRowsView::QueueRowsView(QueueRowsModel* model, DragSource list, QWidget* parent)
    : QListView(parent)
    , m_model(model)
    , m_list(list)
{
    // The view does not take ownership of the model, so the model has to outlive it.
    setModel(model);
    setItemDelegate(new QueueRowDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events would arrive just while a button is held, and hoverAt would
    // miss plain hovering.
    setMouseTracking(true);
    // Drops are ours, not the item view's (it would move model rows); its
    // drag-and-drop mode also sets whether drops are taken, so it comes first.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int QueueRowsView::rowHeight() const
{
    return QueueRowDelegate::rowHeight(fontMetrics());
}

QSize QueueRowsView::sizeHint() const
{
    // Room for all rows plus the frame on both sides: with rows of 18 and a frame of 1 that is 18
    // * 29 + 2 = 524. The fixed vertical size policy holds the view to this height.
    const int frame = 2 * frameWidth();
    return QSize(rowHeight() * 12 + frame, rowHeight() * QueueRowsModel::Rows + frame);
}

QSize QueueRowsView::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    // The same height as sizeHint, so a layout may narrow the view but not cut off rows.
    return QSize(rowHeight() * 6 + frame, rowHeight() * QueueRowsModel::Rows + frame);
}

int QueueRowsView::rowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

QRect QueueRowsView::rowRect(int row) const
{
    return visualRect(m_model->index(row));
}

void QueueRowsView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const int row = rowAt(event->position().toPoint());
    if (row < 0)
        return;
    if (event->button() == Qt::LeftButton) {
        const QueueRowsModel::Row& look = m_model->row(row);
        // The drag starts on the press itself, without a minimum distance, and this call returns
        // when the drag is over.
        if (!look.blank() && !look.marker)
            startDrag(row);
    } else if (event->button() == Qt::RightButton) {
        // Remembered until the release, which counts as a click if it comes on the same row.
        m_rightRow = row;
    }
}

void QueueRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::RightButton || m_rightRow < 0)
        return;
    // Reads and clears the pressed row in one step, so a release elsewhere also ends the click.
    const int row = std::exchange(m_rightRow, -1);
    if (rowAt(event->position().toPoint()) == row)
        Q_EMIT rowRightClicked(row, event->modifiers().testFlag(Qt::ShiftModifier));
}

void QueueRowsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a quick pair is a click like the first.
    if (event->button() == Qt::RightButton)
        m_rightRow = rowAt(event->position().toPoint());
    event->accept();
}

void QueueRowsView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    Q_EMIT mouseMoved();
    hoverAt(event->position().toPoint());
}

void QueueRowsView::hoverAt(const QPoint& point)
{
    // Both signals are sent on a change only. m_hoverRow starts at -2, which no lookup returns, so
    // the first call reports its row even when that is -1.
    const int row = rowAt(point);
    if (row != m_hoverRow) {
        m_hoverRow = row;
        Q_EMIT rowHovered(row);
    }
    // With a viewport 200 wide and an edge of 16, the zone begins at x = 184. A point off the rows
    // is not near the edge, whatever its x.
    const bool near = row >= 0 && point.x() >= viewport()->width() - m_edgeWidth;
    if (near != m_nearEdge) {
        m_nearEdge = near;
        Q_EMIT rightEdgeHovered(near);
    }
}

void QueueRowsView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // One signal per notch: 2 gives two calls with 1, -2 gives two with -1, and 0 gives none. At
    // most one of the two loops runs.
    const int notches = m_wheel.add(event->angleDelta().y());
    for (int i = 0; i < notches; ++i)
        Q_EMIT wheelTurned(1);
    for (int i = 0; i > notches; --i)
        Q_EMIT wheelTurned(-1);
}

int QueueRowsView::occupiedRows() const
{
    return m_model->firstBlankRow();
}

InsertionLine QueueRowsView::insertionLineFor(int row, const Drag& drag) const
{
    if (row < 0 || row >= QueueRowsModel::Rows)
        return {};
    // The dragged row matters just for a drag within this list; a row number from another source
    // says nothing about the rows here.
    const std::optional<int> sameList = drag.source == m_list ? std::optional<int>(drag.row) : std::nullopt;
    // Nothing lands on the marker in the Holder's row 0 (it goes to row 1).
    const bool overMarker = row == 0 && m_model->row(0).marker;
    // The leading :: reaches the free function, which the member of the same name would hide.
    return ::insertionLine(row, occupiedRows(), sameList, overMarker);
}

void QueueRowsView::setLine(const InsertionLine& line)
{
    // Move events come often, so the viewport is repainted only when the line really changes.
    if (line == m_line)
        return;
    m_line = line;
    viewport()->update();
}

void QueueRowsView::dragEnterEvent(QDragEnterEvent* event)
{
    const std::optional<Drag> drag = QueueDragMime::read(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT dragEntered();
    // A point off the rows gives row -1 and with it an empty line, though the drag itself stays
    // accepted.
    setLine(insertionLineFor(rowAt(event->position().toPoint()), *drag));
}

void QueueRowsView::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<Drag> drag = QueueDragMime::read(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setLine(insertionLineFor(rowAt(event->position().toPoint()), *drag));
}

void QueueRowsView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setLine({});
    event->accept();
}

void QueueRowsView::dropEvent(QDropEvent* event)
{
    // The line goes first, so that it also disappears when the drop is refused below.
    setLine({});
    const std::optional<Drag> drag = QueueDragMime::read(event->mimeData());
    const int row = rowAt(event->position().toPoint());
    if (!drag || row < 0) {
        event->ignore();
        return;
    }
    // Set before a plain accept(), because acceptProposedAction() would put the proposed action
    // back.
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT rowDropped(row, *drag);
}

void QueueRowsView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, so the line lies on top of them.
    QListView::paintEvent(event);
    if (!m_line.shown)
        return;
    // Below the last row the line lies on the rows' bottom edge.
    const bool past = m_line.row >= QueueRowsModel::Rows;
    const QRect rect = rowRect(past ? QueueRowsModel::Rows - 1 : m_line.row);
    // QRect::bottom() is the last pixel inside: a row at 0 of height 18 has bottom 17, so the line
    // is centred on 18. A thickness of 3 then covers 17 to 19.
    const int y = m_line.bottomEdge || past ? rect.bottom() + 1 : rect.top();
    QPainter painter(viewport());
    const QColor background = palette().color(QPalette::Base);
    painter.fillRect(QRect(rect.left(), y - m_line.thickness / 2, rect.width(), m_line.thickness),
                     QueueRowDelegate::markerColour(background));
}

bool QueueRowsView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        const QString tip = row < 0 ? QString() : m_model->data(m_model->index(row), Qt::ToolTipRole).toString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), rowRect(row));
        // Returning true keeps the base class from handling the tooltip a second time.
        return true;
    }
    case QEvent::Leave:
        // A point outside the viewport resets both hover states: row -1 and not near the edge. The
        // base class still gets the event.
        hoverAt(QPoint(-1, -1));
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void QueueRowsView::startDrag(int row)
{
    // A reference into the model, used only before exec(); a drop may refill the rows while the
    // drag runs.
    const QueueRowsModel::Row& look = m_model->row(row);
    Drag carried;
    carried.source = m_list;
    carried.text = look.text;
    carried.colour = look.colour;
    carried.row = row;

    // The ghost: the entry's text as it is drawn, below and to the right of
    // the pointer so that the insertion line stays in sight on every row.
    QFont font = this->font();
    font.setBold(look.marked);
    const QFontMetrics metrics(font);
    const int pad = metrics.averageCharWidth() / 2 + 1;
    const qreal ratio = devicePixelRatioF();
    // Long texts are cut at the view's width.
    const QSize size(std::min(metrics.horizontalAdvance(look.text) + 2 * pad, width()), rowHeight());
    // Allocated in device pixels: a ghost of 100 by 18 at ratio 2 is 200 by 36. The ratio set next
    // lets the painter keep using logical units.
    QPixmap ghost(size * ratio);
    ghost.setDevicePixelRatio(ratio);
    ghost.fill(palette().color(QPalette::Base));
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&ghost);
        painter.setFont(font);
        painter.setPen(m_model->colourOf(row));
        painter.drawText(QRect(QPoint(pad, 0), size), Qt::AlignVCenter | Qt::AlignLeft, look.text);
    }

    auto* qdrag = new QDrag(this);
    qdrag->setMimeData(QueueDragMime::write(carried));
    qdrag->setPixmap(ghost);
    // A negative hot spot puts the ghost beside the pointer instead of under it.
    qdrag->setHotSpot(QPoint(-metrics.averageCharWidth() * 2, -metrics.height() / 2));
    DragIcons::apply(qdrag);
    qdrag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    // Runs after every drag from here, whatever its result, so no line is left behind and the
    // panel hears of a cancelled drag as well.
    setLine({});
    Q_EMIT dragFinished();
}
