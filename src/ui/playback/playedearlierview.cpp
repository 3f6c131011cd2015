/*
 * Shows the entries of a PlayedEarlier list and sends corrections back to it. That object holds
 * the entries: an edited, cleared or inserted row goes to it first, and its changed signal makes
 * refill rebuild the rows. The Edit box decides both the edit triggers and the item flags, so
 * toggling it rebuilds the rows as well. m_refilling keeps a rebuild from being taken for typing.
 */
#include "ui/playback/playedearlierview.h"

#include "session/playedearlier.h"
#include "ui/accessiblename.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

PlayedEarlierView::PlayedEarlierView(PlayedEarlier& list, QWidget* parent)
    : QGroupBox(QStringLiteral("Played Earlier"), parent)
    , m_list(list)
    , m_edit(new QCheckBox(QStringLiteral("Edit"), this))
    , m_rows(new QListWidget(this))
{
    setObjectName(QStringLiteral("playedEarlierBox"));
    Accessible::name(m_edit, QStringLiteral("Edit"));
    m_edit->setToolTip(QStringLiteral("Tick to correct the list of dances played this evening"));
    m_rows->setObjectName(QStringLiteral("playedEarlierList"));
    m_rows->setAccessibleName(QStringLiteral("Played Earlier"));
    m_rows->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->setUniformItemSizes(true);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setMinimumHeight(m_rows->fontMetrics().height() * VisibleRows + 2 * m_rows->frameWidth() + 4);
    m_rows->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 0, Qt::AlignRight);
    layout->addWidget(m_rows, 1);

    connect(m_edit, &QCheckBox::toggled, this, [this](bool on) {
        m_list.setEditing(on);
        m_rows->setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
        // Whether a row can be edited is a flag on its item, so the rows are rebuilt for the new
        // setting to reach them.
        refill();
    });
    connect(m_rows, &QListWidget::itemChanged, this, &PlayedEarlierView::rowEdited);
    connect(&m_list, &PlayedEarlier::changed, this, &PlayedEarlierView::refill);
    refill();
}

void PlayedEarlierView::refill()
{
    // Setting flags on an item already in the list emits itemChanged; without this mark rowEdited
    // would send rebuilt rows back as edits.
    m_refilling = true;
    // Read before clear, which drops the current row.
    const int current = m_rows->currentRow();
    m_rows->clear();
    const Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | (m_edit->isChecked() ? Qt::ItemIsEditable : Qt::NoItemFlags);
    for (const QString& entry : m_list.entries()) {
        auto* item = new QListWidgetItem(entry, m_rows);
        item->setFlags(flags);
    }
    if (m_edit->isChecked() && current >= 0 && current < m_rows->count())
        m_rows->setCurrentRow(current);
    else
        m_rows->scrollToBottom(); // the last rows, as each new dance arrives
    m_refilling = false;
}

void PlayedEarlierView::rowEdited(QListWidgetItem* item)
{
    if (m_refilling)
        return;
    // Row and text are taken now and copied into the call below, because the item may be deleted
    // before that call runs.
    const int row = m_rows->row(item);
    const QString text = item->text();
    // Queued: the list is rebuilt, and the item must not go while Qt still uses it.
    QMetaObject::invokeMethod(
        this,
        [this, row, text] {
            m_list.setEntry(row, text);
            m_list.removeIfCleared(row);
        },
        Qt::QueuedConnection);
}

bool PlayedEarlierView::eventFilter(QObject* watched, QEvent* event)
{
    // While a row is being typed over, its editor has the keys, not the list.
    if (watched == m_rows && event->type() == QEvent::KeyPress && m_edit->isChecked()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int row = m_rows->currentRow();
            m_list.insertEmptyAfter(row);
            // From row 4 this selects row 5. With no current row, -1 leads to row 0, and the last
            // row is the limit.
            m_rows->setCurrentRow(std::min(row + 1, m_rows->count() - 1));
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
