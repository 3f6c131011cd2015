#pragma once

#include "ui/wheelnotches.h"

#include <QFont>
#include <QListView>

class SelectorRowsModel;

// The 23 Selector rows. It never scrolls itself (the panel's scroll bar moves
// the Selector's top) and never takes the focus, which stays in the search
// box. It turns mouse gestures into the panel's row events:
//   left press on a row box        -> rowBoxLeftPressed
//   right press / release on a box -> rowBoxRightPressed / rowBoxRightReleased
//   left press on a row            -> a drag of the row (the dance's name)
//   right click on a row           -> rowRightClicked
//   mouse over a row               -> rowHovered
//   wheel notches                  -> wheelTurned (+1 towards the user)
// Blank rows start nothing. UI thread only.
class SelectorRowsView : public QListView {
    Q_OBJECT
public:
    // The mime type of a row being dragged: "row\ncolour" (the colour as the
    // settings store it); the dance's name travels as the text.
    static constexpr const char* RowMimeType = "application/x-quorva-selector-row";
    static constexpr const char* BoxTooltip =
        " L click: Put dance in Program Queue  |||  R click: Play snippet of dance & show its db data ";

    explicit SelectorRowsView(SelectorRowsModel* model, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The rectangle of a row's box, in viewport coordinates.
    QRect boxRectOf(int row) const;
    // Ends a held right press (its release got lost): emits rowBoxRightReleased.
    void releaseRightPress();
    bool rightPressHeld() const { return m_rightBoxRow >= 0; }

Q_SIGNALS:
    void rowBoxLeftPressed(int row);
    void rowBoxRightPressed(int row);
    void rowBoxRightReleased();
    void rowRightClicked(int row);
    void rowHovered(int row);
    void wheelTurned(int direction);
    // A drag of a row ended (dropped anywhere or cancelled).
    void dragFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    // The rows' font at its full size; on a screen too low for all rows at
    // that size the rows are drawn smaller so that every one of them shows.
    void setRowFont(const QFont& font);

private:
    void fitRows();
    // The row under a viewport point; -1 outside the rows.
    int rowAt(const QPoint& point) const;
    bool blankRow(int row) const;
    void startDrag(int row);
    int rowHeight() const;

    SelectorRowsModel* m_model;
    int m_leftBoxRow = -1;
    int m_rightBoxRow = -1;
    int m_rightRow = -1;
    int m_hoverRow = -2;
    WheelNotches m_wheel;
    QFont m_rowFont;
    bool m_rowFontSet = false;
};
