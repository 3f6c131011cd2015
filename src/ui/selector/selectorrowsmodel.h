#pragma once

#include "selector/rowlook.h"

#include <QAbstractListModel>
#include <QColor>

#include <array>

class Selector;

// The 23 Selector rows as a list model: row r shows the found dance at
// position top + r, in its colour, bold and struck as RowLook says. A blank
// row past the end of the found list has no text. Screen readers read each
// row's name from it. Reads the Selector; refresh() after it changed.
class SelectorRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int Rows = 23;
    enum Role {
        VideoRole = Qt::UserRole + 1, // bool: the row box shows "V"
        BlankRole,                    // bool
        StruckRole,                   // bool
        BoldRole,                     // bool
        BoxPressedRole,               // bool: a mouse button is held on the row box
    };

    explicit SelectorRowsModel(const Selector& selector, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The colours of the open database, and the colour that stands for the
    // platform's button colour (a negative colour value).
    void setColours(const RowLook::Colours& colours, const QColor& buttonColour);
    // Row tooltips show the dance's folder while on.
    void setPathTooltips(bool on);
    // Refills the rows from the Selector's top; signals only rows that changed.
    void refresh();
    const RowLook& look(int row) const { return m_looks[static_cast<std::size_t>(row)]; }
    // The row box held down (-1: none): drawn yellow.
    void setPressedBox(int row);
    int pressedBox() const { return m_pressedBox; }

    // A settings colour as a QColor; negative values are `buttonColour`.
    static QColor toColor(int colour, const QColor& buttonColour);

private:
    const Selector& m_selector;
    RowLook::Colours m_colours;
    QColor m_buttonColour;
    bool m_pathTooltips = false;
    std::array<RowLook, Rows> m_looks;
    std::array<QString, Rows> m_folders;
    int m_pressedBox = -1;
};
