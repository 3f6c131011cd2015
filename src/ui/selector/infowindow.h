#pragma once

#include <QPointer>
#include <QWidget>

class InfoBox;

// The info window of a right press on a Selector row box: a box with the
// dance's info text beside the Selector rows, with two lines drawn from it to
// the pressed row box. It floats over the whole main window (a child of it,
// transparent to the mouse) so the lines can reach the box; it never takes
// the focus. UI thread only.
class InfoWindow : public QWidget {
    Q_OBJECT
public:
    // `window`: the top-level window it floats over.
    explicit InfoWindow(QWidget* window);

    // Shows `text` beside the rows: left of the pressed box when there is
    // room, else right of `rows`. Both rectangles are in global coordinates.
    void showInfo(const QString& text, const QRect& pressedBox, const QRect& rows);
    void hideInfo();
    QString text() const;
    InfoBox* box() const { return m_box; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InfoBox* m_box;
    QRect m_target; // the pressed row box, in this widget's coordinates
};
