#pragma once

#include "ui/queue/queuedragmime.h"
#include "ui/wheelnotches.h"

#include <QListView>

class QueueRowsModel;

// The 29 Program or Holder rows. They never scroll themselves (the Holder's
// scroll position lives in its model) and never take the focus, which stays
// in the search box. Gestures become signals for the panel:
//   left press on an entry       -> a drag of the row (not of a blank row or
//                                   the more marker)
//   right click on a row         -> rowRightClicked (with Shift held or not)
//   drop of a list row on a row  -> rowDropped
//   mouse over a row             -> rowHovered (-1 when it leaves the rows)
//   mouse near the right edge    -> rightEdgeHovered (the Holder's scroll bar)
//   wheel notches                -> wheelTurned (+1 towards the user)
// While a drag is over the rows the insertion line shows where the entry
// will go. UI thread only.
class QueueRowsView : public QListView {
    Q_OBJECT
public:
    QueueRowsView(QueueRowsModel* model, DragSource list, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    DragSource list() const { return m_list; }
    // The row under a viewport point; -1 outside the rows.
    int rowAt(const QPoint& point) const;
    QRect rowRect(int row) const;
    // The width of the right-edge zone that shows the Holder's scroll bar.
    void setEdgeWidth(int width) { m_edgeWidth = width; }
    // The line shown while `drag` is over `row` (-1: off the rows).
    InsertionLine insertionLineFor(int row, const Drag& drag) const;
    // The line shown now (none while no drag is over the rows).
    const InsertionLine& insertionLine() const { return m_line; }
    // Rows showing an entry or the more marker: rows 0..occupiedRows()-1.
    int occupiedRows() const;
    int rowHeight() const;

Q_SIGNALS:
    void rowRightClicked(int row, bool shift);
    void rowHovered(int row);
    // Any mouse movement over the rows (the headers take their normal captions).
    void mouseMoved();
    void rightEdgeHovered(bool near);
    void rowDropped(int row, const Drag& drag);
    void wheelTurned(int direction);
    // A drag from these rows ended (dropped anywhere or cancelled).
    void dragFinished();
    // A drag from anywhere entered the rows.
    void dragEntered();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void startDrag(int row);
    void setLine(const InsertionLine& line);
    void hoverAt(const QPoint& point);

    QueueRowsModel* m_model;
    DragSource m_list;
    InsertionLine m_line;
    int m_edgeWidth = 16;
    int m_rightRow = -1;
    int m_hoverRow = -2;
    bool m_nearEdge = false;
    WheelNotches m_wheel;
};
