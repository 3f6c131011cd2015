#pragma once

#include <QStyledItemDelegate>

// Draws one Selector row: the row box at the left ("V" for a dance with a
// video, yellow while a button is held on it) and the dance name in its
// colour, bold or struck through as the model says. All sizes follow the
// view's font, so rows keep their proportions on any screen.
class SelectorRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's height for a font: its line height and a little air.
    static int rowHeight(const QFontMetrics& metrics);
    // Where the row box sits inside a row's rectangle.
    static QRect boxRect(const QRect& rowRect);
};
