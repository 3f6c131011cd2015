/*
 * Paints a round lamp, green or red, as large as the widget allows. setGreen() changes the state,
 * the accessible description and the picture together, and paintEvent() reads only the stored
 * state.
 */
#include "ui/playback/statuslamp.h"

#include <QPainter>
#include <QRadialGradient>

StatusLamp::StatusLamp(QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Status lamp"));
    // Matches the initial m_green; setGreen(false) on a new lamp returns early and would not set
    // it.
    setAccessibleDescription(QStringLiteral("red"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatusLamp::sizeHint() const
{
    const int side = fontMetrics().height() + 6;
    return {side, side};
}

void StatusLamp::setGreen(bool green)
{
    if (green == m_green)
        return;
    m_green = green;
    setAccessibleDescription(green ? QStringLiteral("green") : QStringLiteral("red"));
    update();
}

void StatusLamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Two pixels less than the shorter side leave room for the outline: a 30 by 20 widget gets an
    // 18 pixel lamp at (6, 1).
    const qreal side = std::min(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2, (height() - side) / 2, side, side);
    const QColor colour = m_green ? QColor(0x2e, 0xcc, 0x40) : QColor(0xe0, 0x23, 0x23);
    // The bright centre sits up and to the left, which makes the disc look domed.
    QRadialGradient glow(lamp.center() - QPointF(side / 6, side / 6), side / 1.6);
    glow.setColorAt(0, colour.lighter(170));
    glow.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(200), 1));
    p.setBrush(glow);
    p.drawEllipse(lamp);
}
