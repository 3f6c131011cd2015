#pragma once

#include "queue/droptable.h"

#include <QWidget>

#include <functional>

class Holder;
class ProgramQueue;
class QScrollBar;
class QueueEditor;
class QueueHeader;
class QueueRowsModel;
class QueueRowsView;
class TeachingTarget;
class TrashCan;
struct Settings;

// The Program and the Holder side by side, each under its header, with the
// teaching target and the trash can below. It renders the two lists and
// turns gestures into their operations:
//   press on a header          -> ClearProgram / ClearHolder (their question)
//   right click on a row       -> toggleMark (Shift: the block up to the mark)
//   left press on an entry     -> a drag of the row
//   drop on a row, the Program header, the trash can, the teaching target
//                              -> QueueEditor::drop, as the drop table says
//   mouse near the Holder rows' right edge -> the Holder's scroll bar
//   wheel over the Holder rows -> scrolls the Holder
// UI thread only; every service must outlive the panel.
class QueuePanel : public QWidget {
    Q_OBJECT
public:
    struct Services {
        ProgramQueue& program;
        Holder& holder;
        QueueEditor& editor;      // performs every drop (its hooks reach other parts)
        const Settings& settings; // the panel background
        // The tooltip of non-empty Program row r: DanceEndsAt's text. Unset: none.
        std::function<QString(int row)> danceEndsAt;
        // The mouse is over a row showing `entryText` (empty: a blank row, the
        // more marker, or off the rows): the shared hover line shows it.
        std::function<void(const QString& entryText)> hoverEntry;
    };

    explicit QueuePanel(Services services, QWidget* parent = nullptr);
    ~QueuePanel() override;

    // Takes the panel background from the settings; after the Setup screen saved.
    void applySettings();
    // The mouse moved over the window background or another control: the
    // headers read "Program" and "Holder" again, the grey trash can and the
    // Holder's scroll bar hide, the hover line empties.
    void resetHover();
    // The mouse moved over the Selector rows, which fill the shared hover line
    // themselves: as resetHover(), but the hover line is left to them.
    void hoverLeftForSelector();
    // The wheel over the Holder rows scrolls it only while this is on (off
    // while the playlist frame covers the Holder).
    void setHolderWheelEnabled(bool enabled) { m_holderWheel = enabled; }
    // The Holder wheel: one notch in `direction` (+1 towards the user).
    void holderWheel(int direction);
    // Performs a drop through the editor, unless the drag came from a
    // Program or Holder row that no longer shows the dragged entry (the
    // sequencer took row 0, or the Holder scrolled, while the mouse was
    // held): acting on the row number would move or remove another entry,
    // so such a drop does nothing. The drop filters of other parts' targets
    // should perform through this too.
    DropDecision performDrop(const Drag& drag, DropTarget target, int row);

    QueueHeader* programHeader() const { return m_programHeader; }
    QueueHeader* holderHeader() const { return m_holderHeader; }
    QueueRowsView* programRows() const { return m_programRows; }
    QueueRowsView* holderRows() const { return m_holderRows; }
    QueueRowsModel* programModel() const { return m_programModel; }
    QueueRowsModel* holderModel() const { return m_holderModel; }
    QScrollBar* holderScrollBar() const { return m_holderScrollBar; }
    TrashCan* trashCan() const { return m_trash; }
    TeachingTarget* teachingTarget() const { return m_teaching; }

Q_SIGNALS:
    // A drop onto one of the panel's targets was performed (or refused by the
    // lists): the main window puts the focus back into the search box and
    // recomputes the histograms.
    void dropped(const DropDecision& decision);
    // A drag that started on the Program or Holder rows ended.
    void dragFinished();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildColumn(QueueHeader* header, QueueRowsView* rows);
    void syncProgram();
    void syncHolder();
    void placeHolderScrollBar();
    void showHolderScrollBar(bool shown);
    void hovered(QueueRowsView* view, int row);
    void drop(const Drag& drag, DropTarget target, int row);

    Services m_services;
    QueueRowsModel* m_programModel;
    QueueRowsModel* m_holderModel;
    QueueHeader* m_programHeader = nullptr;
    QueueHeader* m_holderHeader = nullptr;
    QueueRowsView* m_programRows = nullptr;
    QueueRowsView* m_holderRows = nullptr;
    QScrollBar* m_holderScrollBar = nullptr;
    TrashCan* m_trash = nullptr;
    TeachingTarget* m_teaching = nullptr;
    bool m_syncing = false;
    bool m_holderWheel = true;
};
