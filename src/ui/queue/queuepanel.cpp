/*
 * Connects the two queue lists with the widgets that show them, in both directions. Gestures on
 * headers, rows and targets call the services; the lists then signal a change, and the sync
 * methods copy their rows into the models the views draw from. Drops from the panel's own targets
 * run through drop() and performDrop(), which checks that the dragged row is still the same entry.
 * Hover feedback (captions, grey trash can, floating scroll bar, hover line) is switched on by the
 * controls and switched off by moves over the background.
 */
#include "ui/queue/queuepanel.h"

#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queueeditor.h"
#include "settings/settings.h"
#include "ui/queue/queueheader.h"
#include "ui/queue/queuerowdelegate.h"
#include "ui/queue/queuerowsmodel.h"
#include "ui/queue/queuerowsview.h"
#include "ui/queue/teachingtarget.h"
#include "ui/queue/trashcan.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The Holder wheel's step, and 1 near the ends of the scroll range.
constexpr int HolderWheelStep = 5;

} // namespace

QueuePanel::QueuePanel(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_programModel(new QueueRowsModel(this))
    , m_holderModel(new QueueRowsModel(this))
{
    setObjectName(QStringLiteral("queuePanel"));
    setMouseTracking(true);

    QFont rowFont = font();
    rowFont.setPointSizeF(rowFont.pointSizeF() * 1.1);

    m_programHeader = new QueueHeader(QStringLiteral("Program"), QStringLiteral("Clr Prog"), this);
    m_programHeader->setObjectName(QStringLiteral("programHeader"));
    m_programHeader->setTakesDrops(true);
    m_programRows = new QueueRowsView(m_programModel, DragSource::Program, this);
    m_programRows->setObjectName(QStringLiteral("programRows"));
    m_programRows->setAccessibleName(QStringLiteral("Program"));
    m_programRows->setFont(rowFont);

    m_holderHeader = new QueueHeader(QStringLiteral("Holder"), QStringLiteral(" Clr Holder"), this);
    m_holderHeader->setObjectName(QStringLiteral("holderHeader"));
    m_holderRows = new QueueRowsView(m_holderModel, DragSource::Holder, this);
    m_holderRows->setObjectName(QStringLiteral("holderRows"));
    m_holderRows->setAccessibleName(QStringLiteral("Holder"));
    m_holderRows->setFont(rowFont);

    // The Holder's scroll bar floats over the rows' right edge and shows only
    // while the mouse is there.
    m_holderScrollBar = new QScrollBar(Qt::Vertical, m_holderRows);
    m_holderScrollBar->setObjectName(QStringLiteral("holderScrollBar"));
    m_holderScrollBar->setAccessibleName(QStringLiteral("Holder scroll bar"));
    m_holderScrollBar->setSingleStep(1);
    m_holderScrollBar->setPageStep(ProgramQueue::LastRow);
    m_holderScrollBar->hide();
    // The filter catches the mouse leaving the bar, which eventFilter() needs to decide whether to
    // hide it.
    m_holderScrollBar->installEventFilter(this);
    // Gives the rows the bar's own width, so the edge strip that calls up the bar matches the area
    // it will cover.
    m_holderRows->setEdgeWidth(m_holderScrollBar->sizeHint().width());

    m_teaching = new TeachingTarget(this);
    m_teaching->setObjectName(QStringLiteral("teachingTarget"));
    m_trash = new TrashCan(this);
    m_trash->setObjectName(QStringLiteral("trashCan"));

    auto* lists = new QHBoxLayout;
    lists->setSpacing(fontMetrics().averageCharWidth() * 2);
    lists->addWidget(buildColumn(m_programHeader, m_programRows), 1);
    lists->addWidget(buildColumn(m_holderHeader, m_holderRows), 1);

    auto* targets = new QHBoxLayout;
    targets->setSpacing(fontMetrics().averageCharWidth() * 2);
    targets->addWidget(m_teaching, 1);
    targets->addStretch(1);
    targets->addWidget(m_trash, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(std::max(4, fontMetrics().height() / 2));
    layout->addLayout(lists);
    layout->addLayout(targets);
    layout->addStretch(1);

    // The callback is looked up when a tooltip is wanted, and an unset one gives an empty text.
    m_programModel->setTooltip(
        [this](int row) { return m_services.danceEndsAt ? m_services.danceEndsAt(row) : QString(); });

    // Acts on the press, not on the release. The caption is reset once the clear has returned,
    // whatever its outcome.
    connect(m_programHeader, &QueueHeader::pressed, this, [this] {
        m_services.program.ClearProgram();
        m_programHeader->resetCaption();
    });
    connect(m_holderHeader, &QueueHeader::pressed, this, [this] {
        m_services.holder.ClearHolder();
        m_holderHeader->resetCaption();
    });
    connect(m_programHeader, &QueueHeader::dropped, this,
            [this](const Drag& drag) { drop(drag, DropTarget::ProgramHeader, 0); });
    connect(m_trash, &TrashCan::dropped, this, [this](const Drag& drag) { drop(drag, DropTarget::TrashCan, 0); });
    connect(m_teaching, &TeachingTarget::dropped, this,
            [this](const Drag& drag) { drop(drag, DropTarget::TeachingTarget, 0); });
    connect(m_programRows, &QueueRowsView::rowDropped, this,
            [this](int row, const Drag& drag) { drop(drag, DropTarget::ProgramRow, row); });
    connect(m_holderRows, &QueueRowsView::rowDropped, this,
            [this](int row, const Drag& drag) { drop(drag, DropTarget::HolderRow, row); });
    connect(m_programRows, &QueueRowsView::rowRightClicked, this,
            [this](int row, bool shift) { m_services.program.toggleMark(row, shift); });
    connect(m_holderRows, &QueueRowsView::rowRightClicked, this,
            [this](int row, bool shift) { m_services.holder.toggleMark(row, shift); });
    // Both views share this wiring. The view is captured by value because the loop variable is
    // gone by the time the signals fire.
    for (QueueRowsView* view : {m_programRows, m_holderRows}) {
        connect(view, &QueueRowsView::rowHovered, this, [this, view](int row) { hovered(view, row); });
        connect(view, &QueueRowsView::mouseMoved, this, [this] {
            m_programHeader->resetCaption();
            m_holderHeader->resetCaption();
        });
        // A drag shows the grey trash can as a target; drop() or a move over the background hides
        // it again.
        connect(view, &QueueRowsView::dragEntered, this, [this] { m_trash->setGreyShown(true); });
        connect(view, &QueueRowsView::dragFinished, this, &QueuePanel::dragFinished);
    }
    connect(m_holderRows, &QueueRowsView::rightEdgeHovered, this, [this](bool near) {
        // Leaving the rows for the scroll bar itself keeps it.
        if (near || !m_holderScrollBar->rect().contains(m_holderScrollBar->mapFromGlobal(QCursor::pos())))
            showHolderScrollBar(near);
    });
    // The switch is tested here and not in holderWheel(), so a direct call scrolls even while the
    // wheel is off.
    connect(m_holderRows, &QueueRowsView::wheelTurned, this, [this](int direction) {
        if (m_holderWheel)
            holderWheel(direction);
    });
    // Only changes made on the bar itself reach the Holder; those made by syncHolder() are held
    // back by m_syncing.
    connect(m_holderScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncing)
            m_services.holder.setScrollPosition(value);
    });

    connect(&m_services.program, &ProgramQueue::changed, this, &QueuePanel::syncProgram);
    connect(&m_services.holder, &Holder::changed, this, &QueuePanel::syncHolder);
    // Also does the first fill of both models, since the signals connected above report later
    // changes only. It therefore has to come after the widgets and models exist.
    applySettings();
}

QueuePanel::~QueuePanel() = default;

// Puts a header directly on top of its rows in a widget of their own. That widget covers part of
// the panel's background, so it needs mouse tracking and the event filter for moves in its gaps to
// reset the hover state as the panel's own do.
QWidget* QueuePanel::buildColumn(QueueHeader* header, QueueRowsView* rows)
{
    auto* column = new QWidget(this);
    column->setMouseTracking(true);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(rows);
    rows->setParent(column);
    header->setParent(column);
    column->installEventFilter(this);
    return column;
}

void QueuePanel::applySettings()
{
    const QColor button = palette().color(QPalette::Button);
    // The button colour of the palette is handed over as the fallback for the background setting.
    const QColor background = QueueRowsModel::toColor(m_services.settings.panelBackground, button);
    for (QueueRowsView* view : {m_programRows, m_holderRows}) {
        // Changes only the base colour in a copy of the view's palette, leaving its other colours
        // as they were.
        QPalette rows = view->palette();
        rows.setColor(QPalette::Base, background);
        view->setPalette(rows);
        view->viewport()->update();
    }
    // An entry without a colour of its own reads like the more marker.
    const QColor plain = QueueRowDelegate::markerColour(background);
    m_programModel->setColours(button, plain);
    m_holderModel->setColours(button, plain);
    // Both lists are copied again after the colours have changed, so the models hold current rows
    // under the new look.
    syncProgram();
    syncHolder();
}

void QueuePanel::syncProgram()
{
    const ProgramQueue& program = m_services.program;
    for (int r = 0; r < QueueRowsModel::Rows; ++r) {
        const ProgramEntry& entry = program.row(r);
        // Starts from an empty look in every round: a row whose entry has gone must lose its old
        // text, colour and marks. Blank entries simply keep this default.
        QueueRowsModel::Row look;
        if (!entry.isBlank()) {
            look.text = entry.text;
            look.colour = entry.colour;
            look.marked = entry.marked;
            look.struck = entry.struck;
        }
        m_programModel->setRow(r, look);
    }
}

// Copies what the Holder shows at its current scroll position, not its entries from the start. A
// row is either the more marker, an entry or blank; the marker is tested first and carries no
// entry data.
void QueuePanel::syncHolder()
{
    const Holder& holder = m_services.holder;
    for (int r = 0; r < QueueRowsModel::Rows; ++r) {
        QueueRowsModel::Row look;
        if (holder.rowShowsMarker(r)) {
            look.marker = true;
        } else if (const ProgramEntry* entry = holder.entryAtRow(r); entry && !entry->isBlank()) {
            look.text = entry->text;
            look.colour = entry->colour;
            look.marked = entry->marked;
            look.struck = entry->struck;
        }
        m_holderModel->setRow(r, look);
    }
    // Setting the range can clamp the bar and emit valueChanged. If the bar stands at 12 and the
    // Holder now has maximum 8 and position 3, setRange moves the bar to 8; unguarded, that 8
    // would be written to the Holder before its 3 is read on the next line.
    m_syncing = true;
    m_holderScrollBar->setRange(0, holder.maxScroll());
    m_holderScrollBar->setValue(holder.scrollPosition());
    m_syncing = false;
}

void QueuePanel::holderWheel(int direction)
{
    Holder& holder = m_services.holder;
    const int value = holder.scrollPosition();
    const int maximum = holder.maxScroll();
    int step = HolderWheelStep;
    // Big steps are used only away from the ends. With a maximum of 20, going up from 9 lands on
    // 14, which is not above 20 - 6, so the step stays 5; from 10 it would reach 15, so the step
    // is 1 and the position becomes 11. Going down, 12 moves to 7, but 11 would reach 6 and so
    // moves to 10. A maximum of 10 or less gives single steps throughout.
    if ((direction > 0 && value + HolderWheelStep * direction > maximum - 6) ||
        (direction < 0 && value + HolderWheelStep * direction < 7))
        step = 1;
    const int next = value + step * direction;
    // At either end the notch is dropped without touching the Holder.
    if (next < 0 || next > maximum)
        return;
    holder.setScrollPosition(next);
}

void QueuePanel::placeHolderScrollBar()
{
    // The viewport's geometry is in the coordinates of the rows view, which is also the bar's
    // parent, so no mapping is needed.
    const QRect area = m_holderRows->viewport()->geometry();
    const int width = m_holderScrollBar->sizeHint().width();
    // QRect::right() is the last pixel inside, hence the + 1. A viewport at 0 with width 200 has
    // right() 199; a bar 16 wide then starts at 184 and ends on pixel 199.
    m_holderScrollBar->setGeometry(area.right() + 1 - width, area.top(), width, area.height());
}

void QueuePanel::showHolderScrollBar(bool shown)
{
    if (shown == m_holderScrollBar->isVisible())
        return;
    // Placed just before it appears, because its position is not kept up to date while hidden, and
    // raised so that the viewport does not cover it.
    if (shown) {
        placeHolderScrollBar();
        m_holderScrollBar->raise();
    }
    m_holderScrollBar->setVisible(shown);
}

void QueuePanel::hovered(QueueRowsView* view, int row)
{
    // A negative row is no row: the feedback stays as it is, and the hover line keeps its text.
    if (row < 0)
        return;
    m_trash->setGreyShown(true);
    if (view != m_holderRows)
        showHolderScrollBar(false);
    if (m_services.hoverEntry) {
        // Reads the text from the model, so the hover line shows what the row shows. The more
        // marker is not an entry and empties the line.
        const QueueRowsModel::Row& look = (view == m_programRows ? m_programModel : m_holderModel)->row(row);
        m_services.hoverEntry(look.marker ? QString() : look.text);
    }
}

void QueuePanel::resetHover()
{
    // Everything but the hover line is shared with the Selector case; only this path empties the
    // line as well.
    hoverLeftForSelector();
    if (m_services.hoverEntry)
        m_services.hoverEntry(QString());
}

void QueuePanel::hoverLeftForSelector()
{
    m_programHeader->resetCaption();
    m_holderHeader->resetCaption();
    m_trash->setGreyShown(false);
    showHolderScrollBar(false);
}

void QueuePanel::mouseMoveEvent(QMouseEvent* event)
{
    // The panel's own background between its controls.
    resetHover();
    QWidget::mouseMoveEvent(event);
}

bool QueuePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_holderScrollBar && event->type() == QEvent::Leave) {
        // The cursor is compared with the strip the bar covers. With rows 200 wide and a bar of
        // 16, leaving to x = 150 is back on the entries and hides the bar, while x = 190 is still
        // in the strip and keeps it. An exit to the right keeps it too, until a move over the
        // background resets the hover state.
        const QPoint inRows = m_holderRows->viewport()->mapFromGlobal(QCursor::pos());
        if (inRows.x() < m_holderRows->viewport()->width() - m_holderScrollBar->width())
            showHolderScrollBar(false);
    } else if (watched != m_holderScrollBar && event->type() == QEvent::MouseMove) {
        // The columns' gaps around the headers and rows are background too.
        resetHover();
    }
    // The event is only observed; the base class lets it go on to the watched widget.
    return QWidget::eventFilter(watched, event);
}

void QueuePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar is in no layout, so a visible one has to be moved along with the rows.
    if (m_holderScrollBar->isVisible())
        placeHolderScrollBar();
}

void QueuePanel::drop(const Drag& drag, DropTarget target, int row)
{
    // The drop ends the drag's feedback before the lists change (a question
    // box may open).
    m_trash->setGreyShown(false);
    // Emitted for refused drops as well, with whatever decision performDrop() returned, so
    // listeners can restore the focus each time.
    Q_EMIT dropped(performDrop(drag, target, row));
}

DropDecision QueuePanel::performDrop(const Drag& drag, DropTarget target, int row)
{
    // The drag carries a row number and the text it had at the start. If "A" was dragged from
    // Program row 0 and that row now reads "B", the texts differ and nothing is done. In the
    // Holder a row may also have turned into the more marker, which counts as stale too. Drags
    // from other lists are not checked.
    bool stale = false;
    if (drag.source == DragSource::Program)
        stale = m_services.program.row(drag.row).text != drag.text;
    else if (drag.source == DragSource::Holder)
        stale = m_services.holder.rowShowsMarker(drag.row) || m_services.holder.rowText(drag.row) != drag.text;
    // A default decision stands for a drop that did nothing; the editor is not called.
    if (stale)
        return {};
    return m_services.editor.drop(drag, target, row);
}
