/*
 * Turns an info text of CRLF-separated lines into a small painted table, with bold captions on the
 * left and values in one shared column. The text stays in the QLabel base, and measuring and
 * painting both split it again through splitLines(), so the two agree as long as they use the same
 * font and margins. setInfoText() chooses the font first, since each width and height is derived
 * from it.
 */
#include "ui/selector/infobox.h"

#include "selector/infotext.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

// A line of the info text as caption and value: the tabs between them only
// say "the value follows", so the values are drawn in one column.
struct Line {
    QString caption;
    QString value;
    bool hasValue = false;
};

// Splits at the first tab and treats a run of tabs as one separator: "Age:\t\t12" gives caption
// "Age:" and value "12". Later tabs stay in the value. A line without a tab becomes a caption with
// hasValue false, and an empty text still yields one empty line.
QList<Line> splitLines(const QString& text)
{
    QList<Line> lines;
    for (const QString& raw : text.split(QStringLiteral("\r\n"))) {
        Line line;
        const qsizetype tab = raw.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            line.caption = raw;
        } else {
            line.caption = raw.left(tab).trimmed();
            qsizetype start = tab;
            while (start < raw.size() && raw.at(start) == QLatin1Char('\t'))
                ++start;
            line.value = raw.mid(start);
            line.hasValue = true;
        }
        lines << line;
    }
    return lines;
}

} // namespace

InfoBox::InfoBox(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("selectorInfoText"));
    setFocusPolicy(Qt::NoFocus);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void InfoBox::setInfoText(const QString& text)
{
    QFont font = this->font();
    font.setPointSize(InfoText::pointSize(text));
    setFont(font);
    setText(text);
    updateGeometry();
    update();
}

int InfoBox::margin() const
{
    return fontMetrics().height() / 2;
}

// Lines without a value are left out, so a long heading does not push the values to the right.
// Captions are measured in bold because paintEvent() draws them so when a value follows.
int InfoBox::valueColumn() const
{
    QFont captionFont = font();
    captionFont.setBold(true);
    const QFontMetrics captions(captionFont);
    int widest = 0;
    for (const Line& line : splitLines(text())) {
        if (line.hasValue)
            widest = std::max(widest, captions.horizontalAdvance(line.caption));
    }
    return widest + fontMetrics().averageCharWidth() * 2;
}

QSize InfoBox::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QList<Line> lines = splitLines(text());
    const int column = valueColumn();
    int width = 0;
    for (const Line& line : lines) {
        const int lineWidth =
            line.hasValue ? column + metrics.horizontalAdvance(line.value) : metrics.horizontalAdvance(line.caption);
        width = std::max(width, lineWidth);
    }
    const int height = static_cast<int>(lines.size()) * metrics.lineSpacing();
    // The extra 2 pixels are the one-pixel frame on both sides. With a widest line of 174 and a
    // margin of 8, the width is 174 + 16 + 2 = 192.
    return QSize(width + 2 * margin() + 2, height + 2 * margin() + 2);
}

void InfoBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& palette = this->palette();
    painter.fillRect(rect(), palette.color(QPalette::ToolTipBase));
    painter.setPen(palette.color(QPalette::Shadow));
    // The outline of a one-pixel pen falls one pixel beyond the rectangle's right and bottom, so
    // without this adjustment those two sides would be clipped.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QFontMetrics metrics = fontMetrics();
    const int column = valueColumn();
    const int left = margin() + 1;
    int top = margin() + 1;
    QFont captionFont = font();
    captionFont.setBold(true);
    for (const Line& line : splitLines(text())) {
        const QRect row(left, top, width() - 2 * left, metrics.lineSpacing());
        painter.setPen(palette.color(QPalette::ToolTipText));
        painter.setFont(line.hasValue ? captionFont : font());
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line.caption);
        if (line.hasValue) {
            painter.setFont(font());
            painter.drawText(row.adjusted(column, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             line.value);
        }
        top += metrics.lineSpacing();
    }
}
