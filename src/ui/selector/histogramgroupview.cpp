/*
 * Paints three labelled bars in equal slots and keeps a spoken summary of them in the accessible
 * name. The setters store captions, colours or counts and schedule a repaint; the painting works
 * out its whole layout again from the current widget size. The same bar names serve the accessible
 * name, the width hint and the text under the bars, so a caption change reaches all three.
 */
#include "ui/selector/histogramgroupview.h"

#include "selector/histogramcounts.h"

#include <QPainter>

#include <algorithm>

HistogramGroupView::HistogramGroupView(QString groupName, QWidget* parent)
    : QWidget(parent)
    , m_groupName(std::move(groupName))
{
    const QColor bar = palette().color(QPalette::Highlight);
    m_colours = {bar, bar, bar};
    // The height stays at that of the size hint; only the width follows the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateAccessibleName();
}

void HistogramGroupView::setCaptions(const QStringList& captions)
{
    m_captions = captions;
    updateAccessibleName();
    // The width hint is computed from the captions, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void HistogramGroupView::setBarColours(const std::array<QColor, 3>& colours)
{
    m_colours = colours;
    update();
}

void HistogramGroupView::setCounts(const std::array<int, 3>& counts)
{
    // Equal counts cost neither a repaint nor a new accessible name.
    if (counts == m_counts)
        return;
    m_counts = counts;
    updateAccessibleName();
    update();
}

QString HistogramGroupView::barName(int bar) const
{
    if (m_captions.size() == 3)
        return m_captions.at(bar);
    // A spanning caption names its bars in order, separated by blanks.
    const QStringList words = m_captions.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Slow    Med    Fast" gives "Med" for bar 1, however many blanks lie between. Without a
    // matching word the bar is named by its position counted from 1, so bar 1 becomes "2".
    return words.value(bar, QString::number(bar + 1));
}

void HistogramGroupView::updateAccessibleName()
{
    QStringList parts;
    for (int bar = 0; bar < 3; ++bar)
        parts << QStringLiteral("%1 %2").arg(barName(bar)).arg(m_counts[static_cast<std::size_t>(bar)]);
    setAccessibleName(m_groupName + QStringLiteral(": ") + parts.join(QStringLiteral(", ")));
}

QSize HistogramGroupView::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    int captionWidth = 0;
    for (int bar = 0; bar < 3; ++bar)
        captionWidth = std::max(captionWidth, metrics.horizontalAdvance(barName(bar)) + metrics.averageCharWidth());
    // The slots are equally wide, so each must have room for the widest name.
    captionWidth *= 3;
    const int width =
        std::max(captionWidth, metrics.horizontalAdvance(QStringLiteral("000")) * 3 + metrics.averageCharWidth() * 4);
    return QSize(width, metrics.height() * 5);
}

QSize HistogramGroupView::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return QSize(metrics.horizontalAdvance(QStringLiteral("00")) * 3, metrics.height() * 5);
}

void HistogramGroupView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    const QRect area = rect();
    const QRect captionRect(area.left(), area.bottom() - line + 1, area.width(), line);
    const int baseline = captionRect.top() - 1;
    // With a line of 16 and a height of 80, the baseline is at 63 and the tallest bar may take 47,
    // which puts its count at the very top.
    const int fullHeight = baseline - area.top() - line; // room for the count above the tallest bar
    const int slot = area.width() / 3;
    const int barWidth = std::max(2, slot * 3 / 5);
    const int groupMax = *std::max_element(m_counts.begin(), m_counts.end());

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(area.left(), baseline, area.right(), baseline);
    for (int bar = 0; bar < 3; ++bar) {
        const auto at = static_cast<std::size_t>(bar);
        const int count = m_counts[at];
        const int height = HistogramCounts::barHeight(count, groupMax, fullHeight);
        // Centres the bar in its slot: a slot of 50 gives a bar of 30 with 10 free on either side.
        const int left = area.left() + bar * slot + (slot - barWidth) / 2;
        if (height > 0) {
            const QRect barRect(left, baseline - height, barWidth, height);
            painter.fillRect(barRect, m_colours[at]);
            painter.setPen(palette().color(QPalette::Dark));
            // An outline of one pixel reaches one past the rectangle's width and height, so it is
            // shrunk to stay on the filled area.
            painter.drawRect(barRect.adjusted(0, 0, -1, -1));
        }
        // The outline above changed the pen, so the text colour is set again for each bar.
        painter.setPen(palette().color(QPalette::WindowText));
        const QRect countRect(area.left() + bar * slot, baseline - height - line, slot, line);
        painter.drawText(countRect, Qt::AlignHCenter | Qt::AlignBottom, QString::number(count));
        // A spanning caption's words stand under their bars.
        const QRect one(area.left() + bar * slot, captionRect.top(), slot, line);
        painter.drawText(one, Qt::AlignCenter, metrics.elidedText(barName(bar), Qt::ElideRight, slot));
    }
}
