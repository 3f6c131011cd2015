#include "ui/dragicons.h"

#include <QDrag>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

struct Glyph {
    char16_t symbol;
    QRgb colour;
};

// Drawn, not loaded: a glyph in its own colour with a dark outline, so each
// stands out on light and dark rows alike.
constexpr std::array<Glyph, DragIcons::Count> Glyphs{{
    {u'\u266A', 0xff1e50c8}, // eighth note
    {u'\u266B', 0xff8a2be2}, // beamed notes
    {u'\u2605', 0xffe6b400}, // star
    {u'\u2665', 0xffd22828}, // heart
    {u'\u2666', 0xffe05a00}, // diamond
    {u'\u25A0', 0xff2e8b57}, // square
    {u'\u25B2', 0xff008b8b}, // triangle
    {u'\u271A', 0xff228b22}, // cross
    {u'\u25CF', 0xff4169e1}, // disc
    {u'\u279C', 0xff404040}, // arrow
    {u'\u263A', 0xffdaa520}, // face
    {u'\u2663', 0xff006400}, // club
    {u'\u2660', 0xff202020}, // spade
    {u'\u266C', 0xffb03060}, // sixteenth notes
}};

int s_current = 1;

} // namespace

namespace DragIcons {

QPixmap pixmap(int number)
{
    const Glyph& glyph = Glyphs[static_cast<std::size_t>(number >= 1 && number <= Count ? number - 1 : 0)];
    constexpr int Side = 32;
    QPixmap pixmap(Side, Side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(26);
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, QString(QChar(glyph.symbol)));
    const QRectF box = path.boundingRect();
    path.translate(Side / 2.0 - box.center().x(), Side / 2.0 - box.center().y());
    painter.setPen(QPen(QColor(20, 20, 20), 1.5));
    painter.setBrush(QColor::fromRgba(glyph.colour));
    painter.drawPath(path);
    return pixmap;
}

void setCurrent(int number)
{
    s_current = number >= 1 && number <= Count ? number : 1;
}

int current()
{
    return s_current;
}

void apply(QDrag* drag)
{
    const QPixmap icon = pixmap(s_current);
    drag->setDragCursor(icon, Qt::MoveAction);
    drag->setDragCursor(icon, Qt::CopyAction);
}

} // namespace DragIcons
