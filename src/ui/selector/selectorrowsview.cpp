/*
 * Follows a mouse press through to its release and turns the pair into signals. A press stores its
 * row in one of three members, depending on button and place, and the release reads and clears it;
 * -1 means nothing is held. A held right press on a box ends in releaseRightPress(), whether by
 * its release, a new press, hiding or window deactivation. Fonts take a separate path: m_rowFont
 * keeps the full size, while the widget's own font may be a smaller one chosen by fitRows().
 */
#include "ui/selector/selectorrowsview.h"

#include "ui/dragicons.h"
#include "ui/selector/selectorrowdelegate.h"
#include "ui/selector/selectorrowsmodel.h"

#include <QDrag>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

SelectorRowsView::SelectorRowsView(SelectorRowsModel* model, QWidget* parent)
    : QListView(parent)
    , m_model(model)
{
    setModel(model);
    setItemDelegate(new SelectorRowDelegate(this));
    // Allows the view to measure one row and use that height for the others.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would arrive only while a button is held, and rowHovered would stay
    // silent.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SelectorRowsView::setRowFont(const QFont& font)
{
    // Stored before setFont() and updateGeometry(), since the size hints are computed from the
    // stored font.
    m_rowFont = font;
    m_rowFontSet = true;
    setFont(font);
    updateGeometry();
    fitRows();
}

void SelectorRowsView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    fitRows();
}

// Starts again from the full-size font on each resize, so the names grow back when the view gets
// taller. It steps down a quarter point at a time until 23 rows fit or 7 points is reached. With
// 414 pixels of room, a line height of 17 needs 23 * 19 = 437 and shrinks further, while 16 needs
// 23 * 18 = 414 and fits.
void SelectorRowsView::fitRows()
{
    if (!m_rowFontSet)
        return;
    const int room = height() - 2 * frameWidth();
    QFont font = m_rowFont;
    constexpr double SmallestPoints = 7.0;
    while (SelectorRowDelegate::rowHeight(QFontMetrics(font)) * SelectorRowsModel::Rows > room &&
           font.pointSizeF() - 0.25 >= SmallestPoints)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    // Setting an unchanged font again would only cause needless layout work.
    if (font != this->font())
        setFont(font);
}

int SelectorRowsView::rowHeight() const
{
    // Measured at the full size, not the shrunk one; otherwise shrinking would lower the size hint
    // and the view would never ask for its room back.
    return SelectorRowDelegate::rowHeight(m_rowFontSet ? QFontMetrics(m_rowFont) : fontMetrics());
}

QSize SelectorRowsView::sizeHint() const
{
    const int frame = 2 * frameWidth();
    return QSize(rowHeight() * 14 + frame, rowHeight() * SelectorRowsModel::Rows + frame);
}

QSize SelectorRowsView::minimumSizeHint() const
{
    // Every row must show, at the smallest size the rows are drawn in.
    const int frame = 2 * frameWidth();
    QFont smallest = m_rowFontSet ? m_rowFont : font();
    // Must stay equal to SmallestPoints in fitRows(), or the minimum height no longer matches the
    // smallest rows drawn.
    smallest.setPointSizeF(7.0);
    const int smallRow = SelectorRowDelegate::rowHeight(QFontMetrics(smallest));
    return QSize(rowHeight() * 8 + frame, smallRow * SelectorRowsModel::Rows + frame);
}

int SelectorRowsView::rowAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

bool SelectorRowsView::blankRow(int row) const
{
    // The sign test comes first because look() would index the array with -1.
    return row < 0 || m_model->look(row).blank;
}

QRect SelectorRowsView::boxRectOf(int row) const
{
    return SelectorRowDelegate::boxRect(visualRect(m_model->index(row)));
}

void SelectorRowsView::mousePressEvent(QMouseEvent* event)
{
    // A new press while a right press is held (its release went elsewhere) ends that one.
    releaseRightPress();
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point);
    event->accept();
    if (blankRow(row))
        return;
    // The strip from the row's left edge to the box's right edge counts as the box, margins
    // included. In a row 18 high at x = 0, x = 16 is still the box and x = 17 is the name.
    const bool onBox = point.x() <= boxRectOf(row).right();
    if (event->button() == Qt::LeftButton) {
        if (onBox) {
            m_leftBoxRow = row;
            m_model->setPressedBox(row);
            Q_EMIT rowBoxLeftPressed(row);
        } else {
            // The drag starts on the press itself, without a minimum distance, and this call
            // returns only when it has ended.
            startDrag(row);
        }
    } else if (event->button() == Qt::RightButton) {
        if (onBox) {
            m_rightBoxRow = row;
            m_model->setPressedBox(row);
            Q_EMIT rowBoxRightPressed(row);
        } else {
            // Only remembered here; the click is reported on release, if that falls on the same
            // row.
            m_rightRow = row;
        }
    }
}

void SelectorRowsView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The box is let go wherever the release falls, since the action already ran on the press.
    if (event->button() == Qt::LeftButton && m_leftBoxRow >= 0) {
        m_leftBoxRow = -1;
        m_model->setPressedBox(-1);
    } else if (event->button() == Qt::RightButton) {
        if (m_rightBoxRow >= 0) {
            releaseRightPress();
        } else if (m_rightRow >= 0) {
            // Cleared before the signal, so a slot that runs its own event loop finds no press
            // pending. The row is tested for blank again because the list may have changed since
            // the press.
            const int row = std::exchange(m_rightRow, -1);
            if (rowAt(event->position().toPoint()) == row && !blankRow(row))
                Q_EMIT rowRightClicked(row);
        }
    }
}

void SelectorRowsView::releaseRightPress()
{
    if (m_rightBoxRow < 0)
        return;
    // Cleared before the signals, so a nested call returns at once and the release is emitted once
    // per press.
    m_rightBoxRow = -1;
    m_model->setPressedBox(-1);
    Q_EMIT rowBoxRightReleased();
}

void SelectorRowsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click queues nothing more and plays nothing.
    event->accept();
}

void SelectorRowsView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const int row = rowAt(event->position().toPoint());
    // Reports changes of row, not each move. The starting value -2 is neither a row nor "off the
    // rows" (-1), so the first move is reported wherever it lands.
    if (row != m_hoverRow) {
        m_hoverRow = row;
        Q_EMIT rowHovered(row);
    }
}

void SelectorRowsView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // At most one of the loops runs: 2 emits wheelTurned(1) twice, -1 emits wheelTurned(-1) once,
    // and 0 emits nothing.
    const int notches = m_wheel.add(event->angleDelta().y());
    for (int i = 0; i < notches; ++i)
        Q_EMIT wheelTurned(1);
    for (int i = 0; i > notches; --i)
        Q_EMIT wheelTurned(-1);
}

bool SelectorRowsView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos());
        QString tip;
        QRect area;
        if (!blankRow(row)) {
            const QRect box = boxRectOf(row);
            const QRect rowRect = visualRect(m_model->index(row));
            if (help->pos().x() <= box.right()) {
                tip = QString::fromLatin1(BoxTooltip);
                // Qt hides a tip when the mouse leaves its area, so moving from the box to the
                // name ends the box's tip.
                area = QRect(rowRect.topLeft(), QPoint(box.right(), rowRect.bottom()));
            } else {
                tip = m_model->data(m_model->index(row), Qt::ToolTipRole).toString();
                area = rowRect.adjusted(box.width(), 0, 0, 0);
            }
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), area);
        return true;
    }
    if (event->type() == QEvent::Leave)
        m_hoverRow = -2;
    return QListView::viewportEvent(event);
}

bool SelectorRowsView::event(QEvent* event)
{
    // A right press whose release cannot arrive any more still ends its snippet.
    if (event->type() == QEvent::Hide || event->type() == QEvent::WindowDeactivate)
        releaseRightPress();
    return QListView::event(event);
}

void SelectorRowsView::startDrag(int row)
{
    // This refers into the model's own array, which a refresh can overwrite, so it is read only
    // before exec() lets events run.
    const RowLook& look = m_model->look(row);
    auto* mime = new QMimeData;
    mime->setText(look.text);
    // Row 4 with colour 255 travels as "4\n255".
    mime->setData(QString::fromLatin1(RowMimeType), QStringLiteral("%1\n%2").arg(row).arg(look.colour).toUtf8());

    // The ghost: the row's name as it is drawn.
    QFont font = this->font();
    font.setBold(look.bold);
    const QFontMetrics metrics(font);
    const int pad = metrics.averageCharWidth() / 2 + 1;
    const qreal ratio = devicePixelRatioF();
    const QSize size(std::min(metrics.horizontalAdvance(look.text) + 2 * pad, width()), rowHeight());
    // Allocated in device pixels but painted in logical ones: 100 x 18 at a ratio of 2 becomes 200
    // x 36, which keeps the name sharp.
    QPixmap ghost(size * ratio);
    ghost.setDevicePixelRatio(ratio);
    ghost.fill(viewport()->palette().color(QPalette::Base));
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&ghost);
        painter.setFont(font);
        painter.setPen(m_model->data(m_model->index(row), Qt::ForegroundRole).value<QBrush>().color());
        painter.drawText(QRect(QPoint(pad, 0), size), Qt::AlignVCenter | Qt::AlignLeft, look.text);
    }

    // The drag takes ownership of the mime data, and Qt cleans up the drag itself afterwards.
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(ghost);
    drag->setHotSpot(QPoint(pad, size.height() / 2));
    DragIcons::apply(drag);
    // Blocks until the drop or the cancel. The result is not used: the row stays in the list, even
    // after a move.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    Q_EMIT dragFinished();
}
