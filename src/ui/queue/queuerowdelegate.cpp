/*
 * Paints the rows of a QueueRowsModel and sets their height. paint reads the model's roles: the
 * marker role picks the large centred text, the blank role leaves just the background, and other
 * rows take their font style, colour and text from the remaining roles. QueueRowsView calls the
 * static helpers too, so its own height, its drag ghost and its insertion line agree with what is
 * painted here.
 */
#include "ui/queue/queuerowdelegate.h"

#include "selector/rowlook.h"
#include "ui/queue/queuerowsmodel.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance of a colour, 0 (black) to 1 (white).
double luminance(const QColor& colour)
{
    // Undoes the sRGB curve, since the weights below hold for linear light. They add up to 1, so
    // white gives 1.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// The programmer's colours are kept exactly; a name whose colour is close to
// the background's gets a faint shadow so that it stays readable.
bool needsShadow(const QColor& text, const QColor& background)
{
    // The 0.05 keeps the divisor above zero for black. White on white gives 1.05 / 1.05 = 1 and
    // gets a shadow; black on white gives 1.05 / 0.05 = 21 and does not.
    const double a = luminance(text) + 0.05;
    const double b = luminance(background) + 0.05;
    return std::max(a, b) / std::min(a, b) < 1.8;
}

} // namespace

int QueueRowDelegate::rowHeight(const QFontMetrics& metrics)
{
    return metrics.height() + std::max(2, metrics.height() / 8);
}

QColor QueueRowDelegate::markerColour(const QColor& background)
{
    const QColor rgb = background.toRgb();
    return IsBrightColor(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16)) ? QColor(Qt::black) : QColor(Qt::white);
}

QSize QueueRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const int height = rowHeight(option.fontMetrics);
    return QSize(height * 8, height);
}

void QueueRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QRect row = option.rect;
    const QColor background = option.palette.color(QPalette::Base);
    painter->fillRect(row, background);
    const int gap = std::max(2, option.fontMetrics.averageCharWidth() / 2);
    const QRect textRect = row.adjusted(gap, 0, -gap, 0);
    const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;

    if (index.data(QueueRowsModel::MarkerRole).toBool()) {
        // The stars sit high in a 22-point line: centre their ink in the row.
        QFont font = option.font;
        font.setPointSize(MarkerPointSize);
        font.setBold(true);
        const QString marker = QString::fromLatin1(QueueRowsModel::MoreMarker);
        const QFontMetrics metrics(font);
        const QRect ink = metrics.tightBoundingRect(marker);
        // ink.top() is counted from the baseline, negative above it. With a row at 0 of height 18
        // and ink 8 high at -20, the baseline is 5 + 20 = 25.
        const int baseline = row.top() + (row.height() - ink.height()) / 2 - ink.top();
        painter->setClipRect(row);
        painter->setFont(font);
        painter->setPen(markerColour(background));
        painter->drawText(QPoint(textRect.left(), baseline), marker);
    } else if (!index.data(QueueRowsModel::BlankRole).toBool()) {
        QFont font = option.font;
        font.setBold(index.data(QueueRowsModel::MarkedRole).toBool());
        font.setStrikeOut(index.data(QueueRowsModel::StruckRole).toBool());
        painter->setFont(font);
        const QColor colour = index.data(Qt::ForegroundRole).value<QBrush>().color();
        // Measured with the bold or struck font set above, as bold text is wider than the view's
        // plain font.
        const QString shown =
            QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
        if (needsShadow(colour, background)) {
            QColor shadow = luminance(background) > 0.4 ? QColor(Qt::black) : QColor(Qt::white);
            shadow.setAlpha(150);
            painter->setPen(shadow);
            painter->drawText(textRect.translated(1, 1), flags, shown);
        }
        painter->setPen(colour);
        painter->drawText(textRect, flags, shown);
    }
    painter->restore();
}
