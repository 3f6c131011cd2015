#pragma once

#include "queue/droptable.h"

#include <QObject>

#include <functional>

class QWidget;

// Makes a widget of another part a drop target for list rows without that
// widget knowing about drags: the Selector rows and the hover line (an entry
// dropped there leaves its list), the "Teaser" and "Teaching stop" buttons
// (as a drop on Program row 0), the favorites picture and the like. A drag is
// taken only when the drop table gives it an action on this target; the drop
// is handed to `perform` (normally QueueEditor::drop). Owned by the widget.
class QueueDropFilter : public QObject {
    Q_OBJECT
public:
    using Perform = std::function<void(const Drag& drag, DropTarget target)>;

    // Installs itself on `widget` (and on its viewport for an item view).
    static QueueDropFilter* install(QWidget* widget, DropTarget target, Perform perform);

    DropTarget target() const { return m_target; }

Q_SIGNALS:
    // A drop was handed over (the focus goes back to the search box).
    void dropped(const Drag& drag);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QueueDropFilter(DropTarget target, Perform perform, QObject* parent);

    DropTarget m_target;
    Perform m_perform;
};
