/*
 * Keeps a look and a folder for each row and answers data() from these copies, not from the
 * Selector. refresh() is the step that copies from the Selector, so it has to run after the found
 * list, its top or a shown dance changes. The row count is fixed, so changes are announced with
 * dataChanged alone.
 */
#include "ui/selector/selectorrowsmodel.h"

#include "selector/selector.h"

#include <QBrush>

// The Selector is kept by reference and must outlive the model. Nothing is read yet: the rows hold
// default looks until the first refresh() or setColours().
SelectorRowsModel::SelectorRowsModel(const Selector& selector, QObject* parent)
    : QAbstractListModel(parent)
    , m_selector(selector)
{
}

int SelectorRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : Rows;
}

Qt::ItemFlags SelectorRowsModel::flags(const QModelIndex& index) const
{
    // Rows are not selectable: a click queues, a press drags.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QColor SelectorRowsModel::toColor(int colour, const QColor& buttonColour)
{
    if (colour < 0)
        return buttonColour;
    // Red is in the lowest byte: 0x00FFFF gives red 255, green 255, blue 0, which is yellow.
    // Without the test above, -1 would come out white.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QVariant SelectorRowsModel::data(const QModelIndex& index, int role) const
{
    // look() indexes the array unchecked, so the row is checked here first.
    if (!index.isValid() || index.row() < 0 || index.row() >= Rows)
        return {};
    const RowLook& row = look(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.text;
    case Qt::AccessibleDescriptionRole: {
        // What the eye sees beside the name: struck through once played, the video mark.
        if (row.blank)
            return QString();
        QStringList marks;
        if (row.struck)
            marks.append(QStringLiteral("Played"));
        if (row.video)
            marks.append(QStringLiteral("Has a video"));
        return marks.join(QStringLiteral(", "));
    }
    case Qt::ForegroundRole:
        return QBrush(toColor(row.colour, m_buttonColour));
    case Qt::ToolTipRole:
        if (m_pathTooltips && !row.blank)
            return m_folders[static_cast<std::size_t>(index.row())];
        return {};
    case VideoRole:
        return row.video;
    case BlankRole:
        return row.blank;
    case StruckRole:
        return row.struck;
    case BoldRole:
        return row.bold;
    case BoxPressedRole:
        return index.row() == m_pressedBox;
    default:
        return {};
    }
}

void SelectorRowsModel::setColours(const RowLook::Colours& colours, const QColor& buttonColour)
{
    // The button colour is not part of a RowLook, so refresh() cannot notice when it changes. The
    // comparison is made before the member is overwritten, and the extra signal below repaints the
    // names.
    const bool colourChanged = buttonColour != m_buttonColour;
    m_colours = colours;
    m_buttonColour = buttonColour;
    refresh();
    if (colourChanged)
        Q_EMIT dataChanged(index(0), index(Rows - 1), {Qt::ForegroundRole});
}

void SelectorRowsModel::setPathTooltips(bool on)
{
    if (m_pathTooltips == on)
        return;
    m_pathTooltips = on;
    Q_EMIT dataChanged(index(0), index(Rows - 1), {Qt::ToolTipRole});
}

void SelectorRowsModel::refresh()
{
    for (int row = 0; row < Rows; ++row) {
        // Null for a row without a dance; RowLook::of still gets it, and the folder becomes empty.
        const DanceRecord* dance = m_selector.rowDance(row);
        RowLook next = RowLook::of(dance, m_colours);
        QString folder = dance ? dance->Folder : QString();
        const auto at = static_cast<std::size_t>(row);
        // The folder is compared too, because two dances can look alike while their tooltips
        // differ.
        if (next == m_looks[at] && folder == m_folders[at])
            continue;
        m_looks[at] = std::move(next);
        m_folders[at] = std::move(folder);
        Q_EMIT dataChanged(index(row), index(row));
    }
}

void SelectorRowsModel::setPressedBox(int row)
{
    if (row == m_pressedBox)
        return;
    // Both the old and the new row need a repaint. Going from 4 to 7 signals both; going from -1
    // to 4 signals just 4. The pressed box belongs to a row position, so refresh() leaves it
    // alone.
    const int old = m_pressedBox;
    m_pressedBox = row;
    for (const int changed : {old, row}) {
        if (changed >= 0 && changed < Rows)
            Q_EMIT dataChanged(index(changed), index(changed), {BoxPressedRole});
    }
}
