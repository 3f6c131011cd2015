/*
 * Draws a rounded track with a coloured fill and a knob, and turns a left click into a fraction of
 * the bar's width. The owner feeds the position in through setMarker(), which stores it and
 * schedules the repaint that paintEvent() serves. A click only emits seekRequested(); the marker
 * stays where it is until setMarker() is called again.
 */
#include "ui/playback/playerprogressbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

PlayerProgressBar::PlayerProgressBar(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Progress"));
    setToolTip(QStringLiteral("Click to jump to that point of the dance"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PlayerProgressBar::sizeHint() const
{
    return {300, fontMetrics().height() + 4};
}

QSize PlayerProgressBar::minimumSizeHint() const
{
    return {120, fontMetrics().height() + 4};
}

void PlayerProgressBar::setMarker(int units, bool countingDown)
{
    // Clamping here keeps the fill and the knob within the track, whatever position the caller
    // computed.
    units = std::clamp(units, 0, Units);
    if (units == m_marker && countingDown == m_countingDown)
        return;
    m_marker = units;
    m_countingDown = countingDown;
    // Multiplying before dividing keeps the integer percentage from being 0 for every marker short
    // of Units.
    setAccessibleDescription(QString::number(m_marker * 100 / Units) + QStringLiteral(" %"));
    update();
}

void PlayerProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The knob's radius is one pixel larger than the track's, so the track leaves room above and
    // below it.
    const QRectF track = QRectF(rect()).adjusted(1, 3, -1, -3);
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    p.fillPath(trackPath, palette().color(QPalette::Base).darker(112));
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.drawPath(trackPath);

    const qreal filled = track.width() * m_marker / Units;
    if (filled > 0) {
        const QColor colour = m_countingDown ? QColor(0xe0, 0x8a, 0x1e) : QColor(0x2e, 0x7d, 0x32);
        p.save();
        // The whole track shape is filled through a clip, so the fill keeps the rounded left end
        // and gets a straight right edge.
        p.setClipRect(QRectF(track.left(), track.top(), filled, track.height()));
        p.fillPath(trackPath, colour);
        p.restore();
    }
    // The knob at the marker.
    const qreal x = std::clamp(track.left() + filled, track.left() + radius, track.right() - radius);
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    p.setBrush(palette().color(QPalette::Button));
    p.drawEllipse(QPointF(x, track.center().y()), radius + 1, radius + 1);
}

void PlayerProgressBar::mousePressEvent(QMouseEvent* event)
{
    // The width check also guards the division below.
    if (event->button() != Qt::LeftButton || width() <= 0)
        return;
    const double fraction = std::clamp(event->position().x() / width(), 0.0, 1.0);
    Q_EMIT seekRequested(fraction);
}
