#pragma once

#include <QGroupBox>

class PlayedEarlier;
class QCheckBox;
class QListWidget;
class QListWidgetItem;

// The "Played Earlier" list of the player panel, ten rows tall, with the
// "Edit" box that unlocks the rows: typing over a row replaces its entry,
// Enter adds an empty row after the current one, and a row left empty is
// removed. New entries scroll into view.
class PlayedEarlierView : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int VisibleRows = 10;

    explicit PlayedEarlierView(PlayedEarlier& list, QWidget* parent = nullptr);

    QListWidget* rows() const { return m_rows; }
    QCheckBox* editBox() const { return m_edit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refill();
    void rowEdited(QListWidgetItem* item);

    PlayedEarlier& m_list;
    QCheckBox* m_edit;
    QListWidget* m_rows;
    bool m_refilling = false;
};
