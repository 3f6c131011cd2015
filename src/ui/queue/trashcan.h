#pragma once

#include "ui/queue/queuedragmime.h"

#include <QWidget>

// The trash can beside the lists: grey while the mouse is over the Program
// or Holder rows, pink while a Program, Holder or playlist entry is dragged
// over it, and otherwise not drawn (it still takes a drop, turning pink as
// the drag reaches it). A drop there unprograms the entry (dropped()).
class TrashCan : public QWidget {
    Q_OBJECT
public:
    enum class Look { Hidden, Grey, Pink };

    explicit TrashCan(QWidget* parent = nullptr);

    // Grey while the mouse is over the rows, hidden otherwise; a drag over
    // the can keeps it pink.
    void setGreyShown(bool shown);
    Look look() const { return m_look; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void dropped(const Drag& drag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setLook(Look look);

    Look m_look = Look::Hidden;
    bool m_greyShown = false;
};
