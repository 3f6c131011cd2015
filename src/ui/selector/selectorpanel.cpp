/*
 * Joins the criteria column, search box, rows, scroll bar, hover line and histograms into one
 * panel around the Selector, which holds the found list and the top row. Scrolling by bar, page
 * keys or wheel goes through scrollTo() to the Selector, whose change signals lead back to
 * syncRows(), where the rows, count and bar are brought up to date. Pressing a row box either
 * appends its dance to the queue or, with the right button, shows its info and starts a snippet
 * until the release. Captions, colours and wheel behaviour are read in applySettings(), which runs
 * again when the database changes.
 */
#include "ui/selector/selectorpanel.h"

#include "selector/histogrammodel.h"
#include "selector/infotext.h"
#include "selector/panelscroll.h"
#include "selector/panelsnippet.h"
#include "selector/queuetarget.h"
#include "selector/rowlook.h"
#include "selector/selector.h"
#include "session/session.h"
#include "settings/settings.h"
#include "ui/selector/criteriacontrols.h"
#include "ui/selector/histogramwidget.h"
#include "ui/selector/hoverlinewidget.h"
#include "ui/selector/infowindow.h"
#include "ui/selector/searchbox.h"
#include "ui/selector/selectorrowsmodel.h"
#include "ui/selector/selectorrowsview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

SelectorPanel::SelectorPanel(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_snippet(std::make_unique<PanelSnippet>(services.engine, services.paths, services.session.dances()))
    , m_rowsModel(new SelectorRowsModel(services.selector, this))
{
    setObjectName(QStringLiteral("selectorPanel"));
    setAccessibleName(QStringLiteral("Selector"));
    // Without tracking, mouseMoveEvent() would arrive only while a button is held, and the hover
    // line would stay after the mouse has left the rows.
    setMouseTracking(true);

    m_criteria = new CriteriaControls(m_services.selector, this);
    auto* criteriaScroll = m_criteriaScroll = new QScrollArea(this);
    criteriaScroll->setObjectName(QStringLiteral("criteriaScroll"));
    criteriaScroll->setWidget(m_criteria);
    criteriaScroll->setWidgetResizable(true);
    criteriaScroll->setFrameShape(QFrame::NoFrame);
    criteriaScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    criteriaScroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The filter catches the layout requests of the criteria controls, so the column's width
    // follows their captions.
    m_criteria->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(fontMetrics().averageCharWidth() * 2);
    layout->addWidget(criteriaScroll, 0);
    // This creates m_search, m_rows, m_scrollBar and the other widgets that the connections and
    // the first applySettings() and syncRows() below use, so it has to come before them.
    layout->addWidget(buildRowsColumn(), 1);

    // As window shortcuts the page keys scroll the rows wherever in the window the focus is, until
    // setPageKeysEnabled() turns them off.
    m_pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this, this, &SelectorPanel::pageUp, Qt::WindowShortcut);
    m_pageDown =
        new QShortcut(QKeySequence(Qt::Key_PageDown), this, this, &SelectorPanel::pageDown, Qt::WindowShortcut);

    Selector& selector = m_services.selector;
    connect(&selector, &Selector::foundListChanged, this, &SelectorPanel::syncRows);
    connect(&selector, &Selector::rowsChanged, this, &SelectorPanel::syncRows);
    connect(&selector, &Selector::topChanged, this, &SelectorPanel::syncRows);
    connect(m_criteria, &CriteriaControls::countryFrameDoubleClicked, this, &SelectorPanel::countryFrameDoubleClicked);
    // While a list in the criteria is being picked from by keyboard, the Selector's focus requests
    // are ignored. The next connection hands the focus to the search box once that list is left.
    m_search->setFocusKeeper([this] { return m_criteria->pickingFromKeyboard(); });
    connect(m_criteria, &CriteriaControls::listLeftFromKeyboard, m_search, &SearchBox::focusAndSelectAll);
    connect(&m_services.session, &Session::databaseChanged, this, &SelectorPanel::applySettings);
    applySettings();
    syncRows();
}

SelectorPanel::~SelectorPanel()
{
    // A snippet still held must not outlive the panel.
    m_snippet->release();
    // The info window is a child of the top-level window, not of the panel, so it would otherwise
    // live on after it. The pointer is null if that window has already destroyed it or none was
    // made, and deleting null does nothing.
    delete m_info.data();
}

QWidget* SelectorPanel::buildRowsColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(std::max(2, fontMetrics().height() / 4));

    m_search = new SearchBox(m_services.selector, column);
    m_search->setPlaceholderText(QStringLiteral("Search"));
    auto* foundCaption = new QLabel(QStringLiteral("Found:"), column);
    m_foundCount = new QLabel(column);
    m_foundCount->setObjectName(QStringLiteral("foundCount"));
    // Room for five digits is reserved, so the search box does not change its width as shorter
    // counts come and go.
    m_foundCount->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    QFont bold = m_foundCount->font();
    bold.setBold(true);
    m_foundCount->setFont(bold);
    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(fontMetrics().averageCharWidth());
    searchRow->addWidget(m_search, 1);
    searchRow->addSpacing(fontMetrics().averageCharWidth());
    searchRow->addWidget(foundCaption);
    searchRow->addWidget(m_foundCount);
    layout->addLayout(searchRow);

    QFont rowFont = font();
    rowFont.setPointSizeF(rowFont.pointSizeF() * 1.1);
    m_rows = new SelectorRowsView(m_rowsModel, column);
    m_rows->setObjectName(QStringLiteral("selectorRows"));
    m_rows->setAccessibleName(QStringLiteral("Dances"));
    m_rows->setRowFont(rowFont);
    m_scrollBar = new QScrollBar(Qt::Vertical, column);
    m_scrollBar->setObjectName(QStringLiteral("selectorScrollBar"));
    m_scrollBar->setAccessibleName(QStringLiteral("Selector scroll bar"));
    m_scrollBar->setSingleStep(1);
    m_scrollBar->setPageStep(PanelScroll::PageRows);
    QSizePolicy keepPlace = m_scrollBar->sizePolicy();
    // The bar keeps its room while syncRows() hides it, so the rows do not change width when a
    // search shortens the list.
    keepPlace.setRetainSizeWhenHidden(true);
    m_scrollBar->setSizePolicy(keepPlace);
    auto* rowsRow = new QHBoxLayout;
    rowsRow->setSpacing(0);
    rowsRow->addWidget(m_rows, 1);
    rowsRow->addWidget(m_scrollBar);
    layout->addLayout(rowsRow);

    m_hoverLine = new HoverLineWidget(column);
    layout->addWidget(m_hoverLine);

    m_histogramWidget = new HistogramWidget(m_services.histograms, column);
    layout->addWidget(m_histogramWidget);
    layout->addStretch(1);

    // Values set by syncRows() are skipped here; the rest come from the user moving the bar.
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncing)
            scrollTo(value);
    });
    connect(m_rows, &SelectorRowsView::rowBoxLeftPressed, this, &SelectorPanel::rowBoxLeftPressed);
    connect(m_rows, &SelectorRowsView::rowBoxRightPressed, this, &SelectorPanel::rowBoxRightPressed);
    connect(m_rows, &SelectorRowsView::rowBoxRightReleased, this, &SelectorPanel::rowBoxRightReleased);
    // A view row counts from the first visible one, while the signal carries a position in the
    // found list: row 3 with the top at 40 sends 43. Rows without a dance send nothing.
    connect(m_rows, &SelectorRowsView::rowRightClicked, this, [this](int row) {
        if (m_services.selector.rowDance(row))
            Q_EMIT editDanceRequested(m_services.selector.top() + row);
    });
    connect(m_rows, &SelectorRowsView::rowHovered, this, &SelectorPanel::hovered);
    connect(m_rows, &SelectorRowsView::wheelTurned, this, &SelectorPanel::wheelTurned);
    connect(m_rows, &SelectorRowsView::dragFinished, this, [this] {
        m_search->setFocus(Qt::OtherFocusReason);
        Q_EMIT dragFinished();
    });
    return column;
}

InfoWindow* SelectorPanel::infoWindow() const
{
    return m_info.data();
}

// Reads the settings for the open database and hands them to the child widgets. The wheel step and
// switch are kept as copies, so a changed setting takes effect here only when this runs again.
void SelectorPanel::applySettings()
{
    const Settings& settings = m_services.settings;
    const DatabaseId db = m_services.session.database();
    const QColor button = palette().color(QPalette::Button);

    CriteriaControls::Look look;
    for (int i = 0; i < Settings::PerDatabase; ++i) {
        const auto at = static_cast<std::size_t>(i);
        look.types[at] = settings.typeCaption(db, i);
        look.typeColours[at] = SelectorRowsModel::toColor(settings.typeColour(db, i), button);
        look.styles[at] = settings.styleCaption(db, i);
        look.repertoires[at] = settings.repertoireCaption(db, i);
    }
    m_criteria->setLook(look);
    // New captions can need more or less room, so the column is fitted after the look is set.
    fitCriteriaColumn();
    m_histogramWidget->setTypeLook(look.types[0], look.types[1], look.typeColours[0], look.typeColours[1]);

    QPalette rowsPalette = m_rows->palette();
    rowsPalette.setColor(QPalette::Base, SelectorRowsModel::toColor(settings.panelBackground, button));
    m_rows->setPalette(rowsPalette);
    m_rowsModel->setPathTooltips(settings.doPathTooltips);
    m_rowsModel->setColours(RowLook::Colours::fromSettings(settings, db), button);
    m_wheelStep = settings.mouseWheelAmount();
    m_wheelOn = settings.mouseWheelHook();
}

void SelectorPanel::fitCriteriaColumn()
{
    // As wide as the captions need (known only once the style has polished
    // the controls); the column scrolls only on a screen too short for it.
    m_criteriaScroll->setMinimumWidth(m_criteria->sizeHint().width() +
                                      m_criteriaScroll->verticalScrollBar()->sizeHint().width());
}

// Qt sends a LayoutRequest when the controls' size needs may have changed, for example after
// polishing. The event is only observed and goes on to its normal handling.
bool SelectorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_criteria && event->type() == QEvent::LayoutRequest)
        fitCriteriaColumn();
    return QWidget::eventFilter(watched, event);
}

// Reads the row colours again before the rows are refreshed, so a changed colour setting shows at
// once. Unlike applySettings() it leaves the captions and the wheel settings alone, and it ends
// with the focus in the search box.
void SelectorPanel::refreshRows()
{
    m_rowsModel->setColours(RowLook::Colours::fromSettings(m_services.settings, m_services.session.database()),
                            palette().color(QPalette::Button));
    syncRows();
    m_search->setFocus(Qt::OtherFocusReason);
}

// Pulls the whole state from the Selector instead of tracking what changed, so it can serve
// several signals and be called at any time after the widgets exist.
void SelectorPanel::syncRows()
{
    const Selector& selector = m_services.selector;
    m_rowsModel->refresh();
    m_foundCount->setText(QString::number(selector.foundCount()));
    m_foundCount->setAccessibleName(QStringLiteral("Found: %1").arg(selector.foundCount()));
    // Both setRange() and setValue() can emit valueChanged. If the list shrinks so that the
    // largest top falls from 90 to 20, setRange() alone moves a bar at 90 to 20; without the flag
    // that would reach scrollTo(), which would set the Selector's top and take the focus.
    m_syncing = true;
    m_scrollBar->setRange(0, PanelScroll::maxTop(selector.foundCount()));
    m_scrollBar->setValue(selector.top());
    m_scrollBar->setVisible(PanelScroll::barShown(selector.foundCount()));
    m_syncing = false;
}

void SelectorPanel::scrollTo(int top)
{
    // Setting an unchanged top is skipped, but the focus below moves even when the list is already
    // at its end.
    if (top != m_services.selector.top())
        m_services.selector.setTop(top);
    // Every scroll of the programmer's leaves the focus in the search box,
    // ready for typing. (A filter run that resets the top leaves the focus
    // where the Selector says: a week box being typed into keeps it.)
    m_search->setFocus(Qt::OtherFocusReason);
}

void SelectorPanel::pageUp()
{
    scrollTo(PanelScroll::pageUp(m_services.selector.top(), m_services.selector.foundCount()));
}

void SelectorPanel::pageDown()
{
    scrollTo(PanelScroll::pageDown(m_services.selector.top(), m_services.selector.foundCount()));
}

// A disabled shortcut no longer takes its key, so Page Up and Page Down reach the focused widget.
void SelectorPanel::setPageKeysEnabled(bool enabled)
{
    m_pageUp->setEnabled(enabled);
    m_pageDown->setEnabled(enabled);
}

void SelectorPanel::wheelTurned(int direction)
{
    if (!m_wheelOn)
        return;
    const Selector& selector = m_services.selector;
    scrollTo(PanelScroll::wheel(selector.top(), selector.foundCount(), m_wheelStep, direction));
}

void SelectorPanel::rowBoxLeftPressed(int row)
{
    const DanceRecord* dance = m_services.selector.rowDance(row);
    // A visible row can be without a dance, for instance when fewer are found than the view has
    // rows.
    if (!dance)
        return;
    // The Program may refresh the Selector while it takes the dance: it gets a copy.
    const DanceRecord copy = *dance;
    m_services.queue.appendDance(copy);
}

// Shows the info first and then starts the snippet, so the window is already visible when a
// measured length arrives. The dance is copied because the callback may run after the found list
// has changed.
void SelectorPanel::rowBoxRightPressed(int row)
{
    const DanceRecord* found = m_services.selector.rowDance(row);
    if (!found)
        return;
    DanceRecord dance = *found;
    QWidget* top = window();
    // The window is made at the first press and reused later. If the panel has moved to another
    // top-level window, the old one is deleted, since it floats over the wrong parent.
    if (!m_info || m_info->parentWidget() != top) {
        delete m_info.data();
        m_info = new InfoWindow(top);
    }
    const InfoText::Captions captions =
        InfoText::Captions::fromSettings(m_services.settings, m_services.session.database());
    const QRect box = m_rows->boxRectOf(row);
    // The box rectangle is in the viewport's coordinates and the rows' rectangle in the view's, so
    // they are mapped from different widgets to the global coordinates showInfo() takes.
    const QRect boxGlobal(m_rows->viewport()->mapToGlobal(box.topLeft()), box.size());
    const QRect rowsGlobal(m_rows->mapToGlobal(QPoint(0, 0)), m_rows->size());
    m_info->showInfo(InfoText::build(dance, captions), boxGlobal, rowsGlobal);
    // The callback holds its own copies of the dance, captions and rectangles, so a second
    // showInfo() puts the window beside the same row even if the list has scrolled meanwhile. It
    // is mutable because it changes the length in its copy; the Selector's record stays as it was.
    m_snippet->press(dance, [this, dance, captions, boxGlobal, rowsGlobal](double length) mutable {
        // The length just measured replaces an unknown or outdated one while the info shows.
        if (!m_info || !m_info->isVisible())
            return;
        dance.Duration = length;
        m_info->showInfo(InfoText::build(dance, captions), boxGlobal, rowsGlobal);
    });
}

// Needs no row, as there is one info window and one snippet. The window is hidden before the
// snippet is released, so a length reported from then on finds it invisible and is dropped.
void SelectorPanel::rowBoxRightReleased()
{
    if (m_info)
        m_info->hideInfo();
    m_snippet->release();
}

void SelectorPanel::hovered(int row)
{
    // A negative row leaves the hover line as it is, but the signal still goes out. The line is
    // then cleared by mouseMoveEvent() once the mouse moves over the panel's background, while a
    // row without a dance clears it here.
    if (row >= 0) {
        const DanceRecord* dance = m_services.selector.rowDance(row);
        showHoverLine(
            dance ? PanelHoverLine::forDance(*dance, m_services.settings.showCountry(m_services.session.database()))
                  : PanelHoverLine::hidden());
    }
    Q_EMIT rowHovered(row);
}

void SelectorPanel::showHoverLine(const PanelHoverLine& line)
{
    m_hoverLine->showLine(line);
}

void SelectorPanel::hideHoverLine()
{
    m_hoverLine->showLine(PanelHoverLine::hidden());
}

void SelectorPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Over the panel's background, away from the rows: nothing to describe.
    hideHoverLine();
    QWidget::mouseMoveEvent(event);
}
