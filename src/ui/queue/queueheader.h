#pragma once

#include "ui/queue/queuedragmime.h"

#include <QAbstractButton>

// The caption above the Program or the Holder rows. It reads its caption
// ("Program") in RGB(18,0,0) on #A2A2E8; while the mouse is over it, it reads
// its clear caption ("Clr Prog") in RGB(255,255,128) on RGB(255,100,100),
// until the mouse moves over the rows or the background (resetCaption). A
// press emits pressed() (the clear question); a header that takes drops
// emits dropped(). Screen readers read the caption shown and can press it.
class QueueHeader : public QAbstractButton {
    Q_OBJECT
public:
    QueueHeader(const QString& caption, const QString& clearCaption, QWidget* parent = nullptr);

    // Drops of list rows are offered to dropped() (the Program header).
    void setTakesDrops(bool takes);
    bool clearShown() const { return m_clearShown; }
    void showClear();
    // Back to the normal caption and colours.
    void resetCaption();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dropped(const Drag& drag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setClearShown(bool shown);

    QString m_caption;
    QString m_clearCaption;
    bool m_clearShown = false;
};
