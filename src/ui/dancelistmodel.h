#pragma once

#include <QAbstractListModel>

class DanceTable;

// The dances of the dance table as a list, one row per record in table order,
// showing the DisplayName. Reads the table; call reload() after the table was
// replaced (a load or a restore).
class DanceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit DanceListModel(const DanceTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void reload();

private:
    const DanceTable& m_table;
};
