#pragma once

#include "ui/queue/queuedragmime.h"

#include <QLabel>

// The drop target "Drag dance here to queue for teaching": it lights up
// RGB(160,60,60) while a list row is dragged over it and offers the drop to
// dropped() (the queue decides what a special entry does: nothing).
class TeachingTarget : public QLabel {
    Q_OBJECT
public:
    static constexpr const char* Caption = "Drag dance here to queue for teaching";

    explicit TeachingTarget(QWidget* parent = nullptr);

    bool lit() const { return m_lit; }

Q_SIGNALS:
    void dropped(const Drag& drag);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setLit(bool lit);

    bool m_lit = false;
};
