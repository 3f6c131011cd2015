/*
 * Paints a row entirely by hand from the model's roles: background, then box, then name. The two
 * static helpers derive the geometry from a font or a row rectangle. SelectorRowsView calls the
 * same helpers to fit its rows and to hit-test the box, so a change to them moves the drawing and
 * the clickable area together.
 */
#include "ui/selector/selectorrowdelegate.h"

#include "ui/selector/selectorrowsmodel.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance of a colour, 0 (black) to 1 (white).
double luminance(const QColor& colour)
{
    // Undoes the sRGB gamma, because the weights below apply to linear light.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The programmer's colours are kept exactly; where a name's colour is close to
// the background's (yellow on a light grey), a faint shadow keeps it readable.
bool needsOutline(const QColor& text, const QColor& background)
{
    const double a = luminance(text) + 0.05;
    const double b = luminance(background) + 0.05;
    // The larger value goes on top, so the order of the colours does not matter. The 0.05 keeps
    // black from dividing by zero: black on white gives 1.05 / 0.05 = 21, equal colours give 1.
    return std::max(a, b) / std::min(a, b) < 1.8;
}

} // namespace

int SelectorRowDelegate::rowHeight(const QFontMetrics& metrics)
{
    // A line height of 16 gives 16 + 2 = 18 pixels, and one of 30 gives 35.
    return metrics.height() + std::max(2, metrics.height() / 6);
}

QRect SelectorRowDelegate::boxRect(const QRect& rowRect)
{
    // A row 18 high gets an inset of 1 and a box side of 16; one 35 high gets 3 and 29.
    const int inset = std::max(1, rowRect.height() / 10);
    const int side = rowRect.height() - 2 * inset;
    return QRect(rowRect.left() + inset, rowRect.top() + inset, side, side);
}

QSize SelectorRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int height = rowHeight(option.fontMetrics);
    return QSize(height * 8, height);
}

void SelectorRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The view uses one painter for its rows, so the font and pens set here must not leak into the
    // next one.
    painter->save();
    const QPalette& palette = option.palette;
    const QRect row = option.rect;
    painter->fillRect(row, palette.color(QPalette::Base));

    // The row box: the window's colour, yellow while pressed, with a "V" for a video.
    const QRect box = boxRect(row);
    const bool pressed = index.data(SelectorRowsModel::BoxPressedRole).toBool();
    const bool blank = index.data(SelectorRowsModel::BlankRole).toBool();
    painter->fillRect(box, pressed ? QColor(Qt::yellow) : palette.color(QPalette::Window));
    painter->setPen(palette.color(QPalette::Mid));
    // A one-pixel pen draws on the far right and bottom edges, so the rectangle shrinks by one to
    // stay within the box.
    painter->drawRect(box.adjusted(0, 0, -1, -1));
    if (!blank && index.data(SelectorRowsModel::VideoRole).toBool()) {
        QFont boxFont = option.font;
        boxFont.setBold(true);
        painter->setFont(boxFont);
        painter->setPen(pressed ? QColor(Qt::black) : palette.color(QPalette::WindowText));
        painter->drawText(box, Qt::AlignCenter, QStringLiteral("V"));
    }

    if (!blank) {
        QFont font = option.font;
        font.setBold(index.data(SelectorRowsModel::BoldRole).toBool());
        font.setStrikeOut(index.data(SelectorRowsModel::StruckRole).toBool());
        painter->setFont(font);
        const QColor colour = index.data(Qt::ForegroundRole).value<QBrush>().color();
        const QColor background = palette.color(QPalette::Base);
        const int gap = box.height() / 2;
        // QRect::right() is the last pixel inside, hence the + 1. With the row at x = 0 and 18
        // high, the box ends at 16, the gap is 8 and the text starts at 25.
        const QRect textRect = row.adjusted(box.right() + 1 - row.left() + gap, 0, -gap, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
        if (needsOutline(colour, background)) {
            QColor outline = luminance(background) > 0.4 ? QColor(Qt::black) : QColor(Qt::white);
            outline.setAlpha(150);
            painter->setPen(outline);
            // Drawn before the name, so that the name covers all but the offset edge.
            painter->drawText(textRect.translated(1, 1), flags, shown);
        }
        painter->setPen(colour);
        painter->drawText(textRect, flags, shown);
    }
    painter->restore();
}
