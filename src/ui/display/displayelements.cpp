/*
 * Builds the display's child widgets and fills them with the texts and colours of each refresh.
 * create() has to run first, because apply() and applyBackground() follow the pointers it sets;
 * Qt's parent and child tree then owns the widgets. apply() handles the texts and the band and
 * ends in applyBackground(), which colours the lines, titles and legend and can also be called
 * alone. Colours travel as integers and become style sheet text in cssColour(), and the refresh
 * sets them through setSheet(), which skips unchanged sheets.
 */
#include "ui/display/displayelements.h"

#include "selector/rowlook.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QFont hallFont(double points, bool bold = false)
{
    QFont font;
    // The families are tried in this order, so a system without the first falls back to the next.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel* label(QWidget* parent, const QString& text, double points,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* cell = new QLabel(text, parent);
    cell->setFont(hallFont(points));
    // fitToWidth() in the layout code reads this property under the same name.
    cell->setProperty("layoutPoints", points); // the size before any fitting to the cell's width
    cell->setAlignment(align);
    // QLabel would otherwise guess the format, and a name containing angle brackets could be taken
    // for rich text.
    cell->setTextFormat(Qt::PlainText);
    cell->setFocusPolicy(Qt::NoFocus);
    cell->setCursor(Qt::ArrowCursor);
    return cell;
}

// A rule is just a filled frame: the layout gives it its thickness and paintFill() its colour.
QFrame* rule(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setAutoFillBackground(true);
    return line;
}

// Style sheets are parsed on every change: a refresh sets only those that differ.
void setSheet(QWidget* widget, const QString& sheet)
{
    if (widget->styleSheet() != sheet) {
        widget->setStyleSheet(sheet);
    }
}

// With `transparent` set, `background` is ignored and the parent's fill shows through.
void paint(QWidget* widget, int text, int background, bool transparent = false)
{
    setSheet(widget, transparent
                         ? QStringLiteral("color: %1; background: transparent;").arg(cssColour(text))
                         : QStringLiteral("color: %1; background: %2;").arg(cssColour(text), cssColour(background)));
}

void paintFill(QWidget* widget, int colour)
{
    setSheet(widget, QStringLiteral("background: %1;").arg(cssColour(colour)));
}
} // namespace

// Writes the low byte first, as CSS wants red in front: 0x000080 becomes #800000, a dark red. Each
// part is padded to two digits, so 5 gives 05, and bits above the lowest 24 are dropped.
QString cssColour(int rgb)
{
    return QStringLiteral("#%1%2%3")
        .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

void DisplayElements::create(QWidget* window)
{
    band = new QWidget(window);
    band->setAutoFillBackground(true);
    // The starting texts of the headings, band name and origin last until the first apply(); the
    // clock's is replaced through setClockText().
    heading = label(band, QStringLiteral("Now Playing:"), 27.75, Qt::AlignLeft | Qt::AlignTop);
    heading->setWordWrap(true);
    originHeading = label(band, QStringLiteral("By:  "), 27.75, Qt::AlignRight | Qt::AlignVCenter);
    bandName = label(band, QStringLiteral("Vuvazidev Eduzor"), 72);
    originText = label(band, QStringLiteral("Kestrand"), 36);
    duration = label(band, QString(), 36, Qt::AlignCenter);
    duration->setToolTip(QStringLiteral("Song duration"));
    clock = label(band, QStringLiteral("12:34p"), 36, Qt::AlignRight | Qt::AlignVCenter);
    progress = label(band, QStringLiteral(" Progress"), 9.75);
    customize = new QLineEdit(QStringLiteral("Customize"), band);
    customize->setToolTip(QStringLiteral("Customize parameters of Dance Hall Display"));
    customize->setAlignment(Qt::AlignCenter);
    QFont customizeFont = hallFont(12, true);
    customizeFont.setItalic(true);
    customize->setFont(customizeFont);
    customize->setFrame(false);
    // Uses the system's highlight colours, and apply() does not repaint this field.
    customize->setStyleSheet(QStringLiteral("color: palette(highlighted-text); background: palette(highlight);"));
    topRule = rule(band);
    leftDivider = rule(band);
    rightDivider = rule(band);

    previousTitle = label(window, QStringLiteral("Previously:"), 27.75);
    for (int i = 0; i < 5; ++i) {
        previous[i] = label(window, QString(), 27.75);
        previousCountry[i] = label(window, QString(), 27.75);
        previousCountry[i]->hide();
    }
    upNextTitle = label(window, QStringLiteral("Up Next:"), 27.75);
    for (int i = 0; i < 6; ++i) {
        upNext[i] = label(window, QString(), 27.75);
        detail[i] = label(window, QString(), 27.75);
        banners[i] = label(window, QString(), 27.75);
        banners[i]->hide();
    }
    // The pointer is taken by reference, so the new label is stored in the array and not in a loop
    // copy.
    for (auto*& cell : legend) {
        cell = label(window, QString(), 18, Qt::AlignCenter);
        cell->setAutoFillBackground(true);
    }
    picture = label(window, QString(), 10, Qt::AlignCenter);
    // Goes beneath its siblings, so lines and cells that overlap the picture stay readable.
    picture->lower();
    // Hidden until a picture is loaded: an empty picture would still count as
    // shown, and the Previously lines end at its left edge.
    picture->hide();

    customizeNotice = label(window, QString(), 13.5);
    customizeNotice->setFont(hallFont(13.5, true));
    customizeNotice->setWordWrap(false);
    customizeNotice->hide();
    fudgeBox = new QLineEdit(window);
    fudgeBox->setAlignment(Qt::AlignCenter);
    fudgeBox->setFont(hallFont(12, true));
    fudgeBox->hide();
    fudgeExplanation = label(window, QString(), 13.5);
    fudgeExplanation->setFont(hallFont(13.5, true));
    fudgeExplanation->setWordWrap(true);
    // Painted once here because applyBackground() leaves it out.
    paint(fudgeExplanation, DisplayColour::White, 0x000080);
    fudgeExplanation->hide();

    noticeFrame = new QFrame(window);
    // This is CSS order, so the colour is a blue, unlike the integers elsewhere. The selector also
    // matches noticeText, since QLabel derives from QFrame, but not the button.
    noticeFrame->setStyleSheet(QStringLiteral("QFrame { background: #0000c0; }"));
    noticeText = label(noticeFrame, QString(), 12, Qt::AlignCenter);
    noticeText->setFont(hallFont(12, true));
    noticeText->setWordWrap(true);
    noticeText->setStyleSheet(QStringLiteral("color: white;"));
    noticeOk = new QPushButton(QStringLiteral("OK"), noticeFrame);
    noticeFrame->hide();
}

// The list is kept by hand, so a new element must be added here to get the event filter and mouse
// tracking. The notice frame, its text and its button are not in it.
QList<QWidget*> DisplayElements::all() const
{
    QList<QWidget*> widgets = {
        band,          heading,     originHeading, bandName,        originText,  duration,
        clock,         progress,    customize,     topRule,         leftDivider, rightDivider,
        previousTitle, upNextTitle, picture,       customizeNotice, fudgeBox,    fudgeExplanation};
    for (auto* w : previous) {
        widgets << w;
    }
    for (auto* w : previousCountry) {
        widgets << w;
    }
    for (int i = 0; i < 6; ++i) {
        widgets << upNext[i] << detail[i] << banners[i];
    }
    for (auto* w : legend) {
        widgets << w;
    }
    return widgets;
}

bool DisplayElements::isBandElement(const QObject* object) const
{
    // Only addresses are compared, so `object` is not dereferenced. The three rules are children
    // of the band too but do not match.
    return object == band || object == bandName || object == heading || object == originHeading ||
           object == originText || object == clock || object == duration || object == progress || object == customize;
}

void DisplayElements::apply(const DisplayContent& c, int windowBackground)
{
    bandName->setText(c.bandName);
    heading->setText(c.heading);
    originHeading->setText(c.originHeading);
    originText->setText(c.originText);
    duration->setText(c.duration);
    // Of the elements, only the duration and the clock get their visibility here; showing or
    // hiding lines and cells is left to the window's layout.
    duration->setVisible(c.durationShown);
    clock->setVisible(c.clockShown);

    const auto& band_ = c.band;
    paintFill(band, band_.background);
    for (QLabel* text : {heading, originHeading, bandName, originText}) {
        // Transparent, because these boxes lie on the band and should show its fill.
        paint(text, band_.text, band_.background, true);
    }
    paint(duration, band_.duration, band_.background, true);
    // The clock has its own background colour, so it is painted opaque.
    paint(clock, DisplayColour::White, band_.clockBackground);
    setSheet(progress, QStringLiteral("color: %1; background: #ff0000;").arg(cssColour(band_.progressCaption)));
    for (QFrame* line : {topRule, leftDivider, rightDivider}) {
        paintFill(line, band_.rules);
    }

    for (int i = 0; i < 5; ++i) {
        previous[i]->setText(c.previous[i].text);
        previousCountry[i]->setText(c.previousCountry[i].text);
    }
    for (int i = 0; i < 6; ++i) {
        upNext[i]->setText(c.upNext[i].text);
        detail[i]->setText(c.detail[i].text);
        banners[i]->setText(c.banners[i].text);
    }
    applyBackground(windowBackground, c);
}

void DisplayElements::applyBackground(int windowBackground, const DisplayContent& c)
{
    for (int i = 0; i < 5; ++i) {
        paint(previous[i], c.previous[i].colour, windowBackground);
        paint(previousCountry[i], c.previousCountry[i].colour, windowBackground);
    }
    for (int i = 0; i < 6; ++i) {
        paint(upNext[i], c.upNext[i].colour, windowBackground);
        paint(detail[i], c.detail[i].colour, windowBackground);
        paint(banners[i], c.banners[i].colour, windowBackground);
    }
    // Titles carry no colour in the content, so black or white is picked for contrast with the
    // background.
    const int titleText = IsBrightColor(windowBackground) ? DisplayColour::Black : DisplayColour::White;
    paint(previousTitle, titleText, windowBackground);
    paint(upNextTitle, titleText, windowBackground);
    paint(picture, titleText, windowBackground);
    for (int i = 0; i < 8; ++i) {
        const auto& cell = c.legend[i];
        // Legend cells keep their own background whatever the window's is, so their text colour is
        // chosen cell by cell.
        paint(legend[i], IsBrightColor(cell.background) ? DisplayColour::Black : DisplayColour::White, cell.background);
        legend[i]->setText(cell.caption);
    }
}
