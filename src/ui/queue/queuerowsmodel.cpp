/*
 * Holds a fixed array of rows and serves it to the view, the delegate and screen readers through
 * data(). Changes come in through setRow and setColours, which compare first and signal just what
 * differs, so the panel can write all rows again without causing repaints. Colours are stored as
 * plain integers and resolved when asked for, so a change of palette needs no refill.
 */
#include "ui/queue/queuerowsmodel.h"

#include <QBrush>

QueueRowsModel::QueueRowsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int QueueRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Rows;
}

Qt::ItemFlags QueueRowsModel::flags(const QModelIndex& index) const
{
    // Not selectable: a right click marks through the queue model instead.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QColor QueueRowsModel::toColor(int colour, const QColor& buttonColour)
{
    if (colour < 0)
        return buttonColour;
    // Red is the low byte: 33023 is 0x80FF, which gives red 255, green 128, blue 0.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QColor QueueRowsModel::colourOf(int row) const
{
    // NoColour is tested first because toColor does not know it. The row must lie in 0 to Rows -
    // 1, as row() does not check.
    const int colour = this->row(row).colour;
    return colour == ProgramEntry::NoColour ? m_plainText : toColor(colour, m_buttonColour);
}

QVariant QueueRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= Rows)
        return {};
    const Row& look = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return look.marker ? QString::fromLatin1(MoreMarker) : look.text;
    case Qt::AccessibleTextRole:
        // A screen reader says what the stars mean.
        return look.marker ? QStringLiteral("More") : look.text;
    case Qt::AccessibleDescriptionRole:
        if (look.blank() || look.marker)
            return QString();
        return look.marked ? (look.struck ? QStringLiteral("Marked, played") : QStringLiteral("Marked"))
                           : (look.struck ? QStringLiteral("Played") : QString());
    case Qt::ForegroundRole:
        // The resolved colour, unlike ColourRole, which hands out the stored integer.
        return QBrush(colourOf(index.row()));
    case Qt::ToolTipRole:
        if (m_tooltip && !look.blank() && !look.marker)
            return m_tooltip(index.row());
        return {};
    case BlankRole:
        return look.blank();
    case MarkedRole:
        return look.marked;
    case StruckRole:
        return look.struck;
    case MarkerRole:
        return look.marker;
    case ColourRole:
        return look.colour;
    default:
        return {};
    }
}

void QueueRowsModel::setRow(int row, const Row& look)
{
    if (row < 0 || row >= Rows)
        return;
    Row& current = m_rows[static_cast<std::size_t>(row)];
    if (current == look)
        return;
    current = look;
    Q_EMIT dataChanged(index(row), index(row));
}

int QueueRowsModel::firstBlankRow() const
{
    // A marker row counts as occupied, though its text may be empty.
    for (int i = 0; i < Rows; ++i) {
        if (row(i).blank())
            return i;
    }
    return Rows;
}

void QueueRowsModel::setColours(const QColor& buttonColour, const QColor& plainText)
{
    if (buttonColour == m_buttonColour && plainText == m_plainText)
        return;
    m_buttonColour = buttonColour;
    m_plainText = plainText;
    // Names the one role that changed; the stored integers stay as they are.
    Q_EMIT dataChanged(index(0), index(Rows - 1), {Qt::ForegroundRole});
}
