#pragma once

#include <QStyledItemDelegate>

// Draws one Program or Holder row on the panel background: the entry's text
// in its colour, bold when marked, struck through when struck; the Holder's
// more marker large (22 points) in black or white, whichever stands out on
// the background. Sizes other than the marker's follow the view's font.
class QueueRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int MarkerPointSize = 22;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's height for a font: its line height and a little air.
    static int rowHeight(const QFontMetrics& metrics);
    // The colour the more marker takes on `background`.
    static QColor markerColour(const QColor& background);
};
