#pragma once

#include "selector/panelhoverline.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class AudioEngine;
class CriteriaControls;
class HistogramModel;
class HistogramWidget;
class HoverLineWidget;
class InfoWindow;
class PanelSnippet;
class PathMapper;
class QLabel;
class QScrollArea;
class QScrollBar;
class QShortcut;
class QueueTarget;
class SearchBox;
class Selector;
class SelectorRowsModel;
class SelectorRowsView;
class Session;
struct Settings;

// The Selector panel of the main window: the choices, the search box with
// "Found:", the 23 rows of the found list with their scroll bar, the hover
// line and the histograms. It renders the Selector (the found list and its
// top) and forwards gestures:
//   left press on a row box   -> QueueTarget::appendDance (the Program)
//   right press on a row box  -> the info window, and a snippet through the
//                                engine when nothing plays; release ends both
//   left press on a row       -> a drag carrying the dance's name
//   right click on a row      -> editDanceRequested
//   wheel over the rows, Page Up / Page Down anywhere in the window -> scrolls
// UI thread only; every service must outlive the panel.
class SelectorPanel : public QWidget {
    Q_OBJECT
public:
    struct Services {
        Selector& selector;
        Session& session; // the dance table (lengths measured by snippets) and the open database
        const Settings& settings;
        AudioEngine& engine;
        const PathMapper& paths;
        QueueTarget& queue;
        HistogramModel& histograms;
    };

    explicit SelectorPanel(Services services, QWidget* parent = nullptr);
    ~SelectorPanel() override;

    // Takes the open database's captions and colours, the panel background,
    // the path tooltips and the wheel step from the settings. Call after a
    // database is opened and after the Setup screen saved (it also runs when
    // the session's database changes).
    void applySettings();
    // RefreshSelectorRows: refills the 23 rows (text, colour, bold,
    // strike-through, row box) and puts the focus into the search box. For
    // other parts, after they changed dance records or "Duplicate Warning".
    void refreshRows();
    // Page Up / Page Down: 22 rows. The panel's own shortcuts call these
    // wherever the focus is in its window; see setPageKeysEnabled.
    void pageUp();
    void pageDown();
    // Off while another editor owns Page Up / Page Down (the tabular view's comment editor).
    void setPageKeysEnabled(bool enabled);
    // The hover line is shared: the Program, Holder, playlist and Now Playing
    // text show their dances in it too.
    void showHoverLine(const PanelHoverLine& line);
    void hideHoverLine();

    SearchBox* searchBox() const { return m_search; }
    SelectorRowsView* rowsView() const { return m_rows; }
    SelectorRowsModel* rowsModel() const { return m_rowsModel; }
    QScrollBar* scrollBar() const { return m_scrollBar; }
    CriteriaControls* criteria() const { return m_criteria; }
    HoverLineWidget* hoverLine() const { return m_hoverLine; }
    HistogramWidget* histogramWidget() const { return m_histogramWidget; }
    QLabel* foundCountLabel() const { return m_foundCount; }
    // The info window while it exists (made at the first right press).
    InfoWindow* infoWindow() const;

Q_SIGNALS:
    // Right click on a row: "Update a dance" opens on the found list at this
    // position (the Selector's top is where to scroll back to).
    void editDanceRequested(int foundPosition);
    // The mouse moved over a row (-1: off the rows): the main window hides
    // its trash can and time box, resets the list headers and restarts the
    // display's idle timer.
    void rowHovered(int row);
    // A drag from a row ended: the focus goes back to the search box.
    void dragFinished();
    // The "Country" frame was double-clicked.
    void countryFrameDoubleClicked();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRowsColumn();
    void syncRows();
    void fitCriteriaColumn();
    void scrollTo(int top);
    void rowBoxLeftPressed(int row);
    void rowBoxRightPressed(int row);
    void rowBoxRightReleased();
    void hovered(int row);
    void wheelTurned(int direction);

    Services m_services;
    std::unique_ptr<PanelSnippet> m_snippet;
    SelectorRowsModel* m_rowsModel;
    CriteriaControls* m_criteria = nullptr;
    QScrollArea* m_criteriaScroll = nullptr;
    SearchBox* m_search = nullptr;
    QLabel* m_foundCount = nullptr;
    SelectorRowsView* m_rows = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    HoverLineWidget* m_hoverLine = nullptr;
    HistogramWidget* m_histogramWidget = nullptr;
    QPointer<InfoWindow> m_info;
    QShortcut* m_pageUp = nullptr;
    QShortcut* m_pageDown = nullptr;
    int m_wheelStep = 10;
    bool m_wheelOn = true;
    bool m_syncing = false;
};
