/*
 * Presents a DanceTable to Qt views without copying it: each call reads the table through a
 * reference, so the table must outlive the model.
 */
#include "ui/dancelistmodel.h"

#include "database/dancetable.h"

#include <QStringList>

DanceListModel::DanceListModel(const DanceTable& table, QObject* parent)
    : QAbstractListModel(parent)
    , m_table(table)
{
}

int DanceListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : m_table.count();
}

QVariant DanceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_table.count())
        return {};
    const DanceRecord& dance = m_table[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return dance.DisplayName;
    case Qt::ToolTipRole: {
        QStringList parts;
        if (!dance.Country.isEmpty())
            parts << dance.Country;
        if (!dance.Choreographer.isEmpty())
            parts << dance.Choreographer;
        // Year 0 counts as not given and is left out of the tooltip.
        if (dance.Year != 0)
            parts << QString::number(dance.Year);
        return parts.join(QStringLiteral(" - "));
    }
    default:
        return {};
    }
}

void DanceListModel::reload()
{
    // The table has already changed by now; the reset makes views drop their indexes and read
    // again.
    beginResetModel();
    endResetModel();
}
