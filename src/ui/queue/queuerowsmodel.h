#pragma once

#include "queue/programentry.h"

#include <QAbstractListModel>
#include <QColor>
#include <QString>

#include <array>
#include <functional>

// The 29 visible rows of the Program or of the Holder as a list model, for
// the rows view to draw and for screen readers to read. The panel fills it
// from the queue model after every change (setRow); rows that did not change
// signal nothing. A row's tooltip is asked for when it is shown, since the
// Program's "Dance ends at" time moves with the clock.
class QueueRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int Rows = 29;
    static constexpr const char* MoreMarker = "    * * * * * * *";

    // How one row shows. Colours are RGB integers with red in the low byte,
    // ProgramEntry::NoColour for the plain text colour, other negative values
    // for the platform's button colour.
    struct Row {
        QString text; // empty: a blank row
        int colour = ProgramEntry::NoColour;
        bool marked = false; // drawn bold
        bool struck = false;
        bool marker = false; // the Holder's more marker instead of an entry
        bool blank() const { return !marker && text.isEmpty(); }
        bool operator==(const Row&) const = default;
    };

    enum Role {
        BlankRole = Qt::UserRole + 1, // bool
        MarkedRole,                   // bool
        StruckRole,                   // bool
        MarkerRole,                   // bool
        ColourRole,                   // int: the row's colour as stored
    };

    explicit QueueRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRow(int row, const Row& look);
    const Row& row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // The first blank row (where an entry dropped below the last one lands);
    // Rows when every row is occupied.
    int firstBlankRow() const;

    // The tooltip of a non-blank row; none without it.
    void setTooltip(std::function<QString(int row)> tooltip) { m_tooltip = std::move(tooltip); }
    // The colour that stands for the platform's button colour (negative
    // colour values) and the one for an entry without a colour of its own.
    void setColours(const QColor& buttonColour, const QColor& plainText);
    QColor colourOf(int row) const;
    // A stored colour as a QColor; negative values are `buttonColour`.
    static QColor toColor(int colour, const QColor& buttonColour);

private:
    std::array<Row, Rows> m_rows;
    std::function<QString(int)> m_tooltip;
    QColor m_buttonColour = QColor(0xF0, 0xF0, 0xF0);
    QColor m_plainText = QColor(Qt::black);
};
