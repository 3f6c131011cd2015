// The Dance Hall Display's layout and refresh: where each element goes, in
// twips turned into pixels through the window's screen.
#include "display/displayclock.h"
#include "display/displaylayout.h"
#include "display/monitorpositionfile.h"
#include "display/refreshdisplay.h"
#include "settings/settings.h"
#include "ui/display/dancehalldisplay.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
using namespace DisplayLayout;

// label() in displayelements.cpp writes the same property as a literal, so the two strings must
// stay equal. Otherwise fitToWidth() has no starting size for labels that setPoints() never
// touches, such as the band name.
const char* const LayoutPoints = "layoutPoints";

// The size the layout gives a cell; fitToWidth() may draw its text smaller.
void setPoints(QWidget* widget, int points)
{
    widget->setProperty(LayoutPoints, std::max(points, 1));
    QFont font = widget->font();
    // QFont accepts only sizes above zero, so a layout result of 0 or less becomes 1.
    font.setPointSize(std::max(points, 1));
    widget->setFont(font);
}

// A text wider than its cell is drawn smaller, so no name is cut off at the
// next column or the window's edge; the cell keeps its layout size for the
// next text.
void fitToWidth(QLabel* label)
{
    QFont font = label->font();
    const QVariant layout = label->property(LayoutPoints);
    const double base = layout.isValid() ? layout.toDouble() : font.pointSizeF();
    // Measuring starts from the layout size and not from the current, perhaps already reduced,
    // font. That lets the text grow back when a shorter one arrives.
    font.setPointSizeF(base);
    const int natural = QFontMetrics(font).horizontalAdvance(label->text());
    const int room = label->width() - 4;
    if (natural > room && natural > 0 && room > 0) {
        // Text width is taken as proportional to the point size, and the result is rounded down.
        // With base 27, natural 400 and room 300 this gives 20.25, so 20 points, and never less
        // than 1.
        font.setPointSizeF(std::max(1.0, std::floor(base * room / natural)));
    }
    if (font != label->font()) {
        label->setFont(font);
    }
}

DisplayOptions optionsFrom(const Settings& settings)
{
    DisplayOptions options;
    options.showComplexity = settings.displayShowsComplexity();
    options.hideClock = settings.hideClock;
    options.showDuration = settings.showDuration;
    options.highContrast = settings.highContrast;
    options.hideLegend = settings.hideLegend;
    options.countriesForPrevious = settings.showCountriesPlayedEarlier;
    // A stored count outside 0 to 5 is pulled to the nearer end, so 7 becomes 5; the window has
    // five Previously lines.
    options.danceCount = std::clamp(settings.displayDanceCount, 0, 5);
    return options;
}

// Measures in pixels with the widget's current font, so setPoints() must come first when the size
// changes. Callers working in twips convert the result with tw().
int textWidth(const QWidget* widget, const QString& text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}
} // namespace

void DanceHallDisplay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    resizeProcedure();
}

// Remembers the band's position as the space above and below it. resizeProcedure() derives the new
// band top from these two values, and AdjustPrevLabels() sizes its lines by m_spaceAbove, so they
// have to be renewed whenever a drag moves the band.
void DanceHallDisplay::recordSpaces()
{
    m_spaceAbove = m_bandTop;
    m_spaceBelow = spaceBelow(heightTwips(), m_bandTop);
}

void DanceHallDisplay::resizeProcedure()
{
    // A resize that arrives while RefreshDisplay() is running is ignored, which keeps the two from
    // nesting.
    if (m_inRefresh) {
        return;
    }
    const int W = widthTwips();
    // The band top comes first because the Up Next lines, the legend and the band itself are
    // placed from it. The recorded spaces stay as they are, so successive resizes do not build on
    // each other's rounding.
    m_bandTop = bandTopAfterResize(heightTwips(), m_spaceAbove, m_spaceBelow);
    AdjustPrevLabels();
    AdjustUpNextLabels();
    AdjustLegendLabels();
    layoutBand();
    clockChanged();

    // Read only after AdjustLegendLabels() has decided on the legend. isVisibleTo() also answers
    // correctly while the window itself is hidden.
    const bool legendShown = m_e.legend[0]->isVisibleTo(this);
    for (int k = 0; k < 6; ++k) {
        QLabel* line = m_e.upNext[k];
        line->resize(px(W - 5500), line->height());
        // The detail cell starts 100 twips after its line and ends 100 before the legend, or at
        // the window's edge. With W 15000 and the line at 120, the cell starts at 9720; a legend
        // at 12000 leaves it 2180 wide, no legend 5280.
        const int cellLeft = tw(line->x()) + (W - 5500) + 100;
        const int cellWidth = legendShown ? tw(m_e.legend[0]->x()) - cellLeft - 100 : W - cellLeft;
        m_e.detail[k]->setGeometry(px(cellLeft), line->y(), std::max(px(cellWidth), 0), line->height());
    }
    // The country cells share the left edge of the detail column, so this loop has to follow the
    // one that places it.
    for (QLabel* cell : m_e.previousCountry) {
        const int left = tw(m_e.detail[0]->x());
        cell->setGeometry(px(left), cell->y(), std::max(px(W - left), 0), cell->height());
    }
    FitPreviousToPicture();
    if (isVisible() && !isMinimized()) {
        storeGeometry();
    }
    RefreshDisplay();
    // The refresh can change what is shown, so the lines are placed once more. Both calls put the
    // fonts back to the layout size through setPoints(), which is why fitTexts() has to come last.
    AdjustPrevLabels();
    AdjustUpNextLabels();
    fitTexts();
}

// Places the band's fixed elements in coordinates relative to the band; clockChanged() places
// those that depend on the clock's width. The progress label keeps its width here, since
// setProgress() sets it.
void DanceHallDisplay::layoutBand()
{
    const int W = widthTwips();
    m_e.band->setGeometry(pxRect(0, m_bandTop, W, BandHeight));
    m_e.heading->setGeometry(pxRect(80, 0, 2200, 1335));
    m_e.originHeading->setGeometry(pxRect(80, 1905, 2200, 750));
    m_e.bandName->setGeometry(pxRect(2250, -85, std::max(W - 2250, 0), 1605));
    m_e.progress->setGeometry(0, px(1520), m_e.progress->width(), px(250));
    m_e.customize->setGeometry(pxRect(W - 1455 - 260, 1470, 1455, 300));
    // The thickness of 2 is in pixels, unlike the other values, so the rule does not get thinner
    // or thicker with the twip scale.
    m_e.topRule->setGeometry(0, px(1785), px(W), 2);
    m_e.progress->raise();
    // The band name's box reaches down to 1520 twips (-85 + 1605) while this field starts at 1470,
    // so it must lie on top to stay visible and clickable.
    m_e.customize->raise();
}

// Sizes the clock to its text and moves the duration, the dividers and the
// origin text around it.
void DanceHallDisplay::clockChanged()
{
    const int W = widthTwips();
    // A hidden clock takes no width, so the elements to its left move up to the right margin. The
    // 8 is spare room in pixels, added before the conversion.
    const int clockWidth = m_content.clockShown ? tw(textWidth(m_e.clock, m_e.clock->text()) + 8) : 0;
    const int clockLeft = W - clockWidth - 260;
    m_e.clock->setGeometry(pxRect(clockLeft, 1815, clockWidth, 855));
    m_e.rightDivider->setGeometry(px(clockLeft - 5), px(1800), 2, px(840));

    const int durationWidth = tw(textWidth(m_e.duration, m_e.duration->text()) + 8);
    // The factor leaves a gap of a fifth of the duration's width before the clock. With clockLeft
    // 12000 and a width of 1500 the duration runs from 10200 to 11700, and the origin text ends at
    // 10050.
    const int durationLeft = static_cast<int>(clockLeft - 1.2 * durationWidth);
    int originEnd = clockLeft - 150;
    if (m_content.durationShown) {
        m_e.duration->setGeometry(pxRect(durationLeft, 1815, durationWidth, 855));
        m_e.leftDivider->setGeometry(px(durationLeft - 5), px(1800), 2, px(840));
        originEnd = durationLeft - 150;
    }
    m_e.leftDivider->setVisible(m_content.durationShown);
    m_e.originText->setGeometry(pxRect(2280, 1810, std::max(originEnd - 2280, 0), 855));
}

// Shows as many lines as previousBlock() fits into the space above the band and hides the rest.
// The horizontal extent is mostly kept, as RefreshDisplay() and FitPreviousToPicture() set it.
void DanceHallDisplay::AdjustPrevLabels()
{
    const Block block = previousBlock(m_spaceAbove, danceCount());
    m_e.previousTitle->setVisible(block.titleShown);
    setPoints(m_e.previousTitle, block.fontSize);
    m_e.previousTitle->setGeometry(px(120), 0, textWidth(m_e.previousTitle, m_e.previousTitle->text()) + px(200),
                                   px(block.pitch));
    for (int k = 0; k < 5; ++k) {
        QLabel* line = m_e.previous[k];
        QLabel* cell = m_e.previousCountry[k];
        if (k < block.count) {
            setPoints(line, block.fontSize);
            setPoints(cell, block.fontSize);
            // A line without a width yet starts at 9000 twips.
            const int width = line->width() > 0 ? line->width() : px(9000);
            line->setGeometry(px(120), px(block.tops[k]), width, px(block.pitch));
            cell->setGeometry(cell->x(), px(block.tops[k]), cell->width(), px(block.pitch));
            line->show();
            cell->setVisible(m_content.previousCountryShown[k]);
        } else {
            line->hide();
            cell->hide();
        }
    }
    // Only the first line is tested against the picture; if it reaches in, all five are cut at the
    // picture's left edge.
    if (m_e.picture->isVisibleTo(this) && m_e.previous[0]->geometry().right() > m_e.picture->x()) {
        for (QLabel* line : m_e.previous) {
            line->resize(std::max(m_e.picture->x() - line->x(), 0), line->height());
        }
    }
}

void DanceHallDisplay::AdjustUpNextLabels()
{
    const int H = heightTwips();
    m_bandTop = boundBandTop(m_bandTop, H);
    // This moves the band widget during a drag, as DragCentreBand() does not call layoutBand().
    m_e.band->move(0, px(m_bandTop));
    const Block block = upNextBlock(H, fudge(), m_bandTop, danceCount());
    for (int k = 0; k < 6; ++k) {
        QLabel* line = m_e.upNext[k];
        QLabel* cell = m_e.detail[k];
        QLabel* banner = m_e.banners[k];
        if (k < block.count) {
            setPoints(line, block.fontSize);
            setPoints(cell, block.fontSize);
            line->setGeometry(px(120), px(block.tops[k]), line->width(), px(block.pitch));
            cell->setGeometry(cell->x(), px(block.tops[k]), cell->width(), px(block.pitch));
            line->show();
            cell->show();
            // A banner that is hidden now gets its place in RefreshDisplay() when it is shown.
            if (banner->isVisibleTo(this)) {
                setPoints(banner, block.fontSize);
                banner->setGeometry(banner->x(), px(block.tops[k]), banner->width(), px(block.pitch));
            }
        } else {
            line->hide();
            cell->hide();
            banner->hide();
        }
    }
    setPoints(m_e.upNextTitle, block.fontSize);
    const QFontMetrics metrics(m_e.upNextTitle->font());
    m_e.upNextTitle->setGeometry(px(120), px(block.titleTop),
                                 metrics.horizontalAdvance(m_e.upNextTitle->text()) + px(200), metrics.height());
    m_e.upNextTitle->setVisible(block.titleShown);
}

void DanceHallDisplay::AdjustLegendLabels()
{
    // Hidden first, so the early return below leaves no cell on screen.
    for (QLabel* cell : m_e.legend) {
        cell->hide();
    }
    const Legend legend = DisplayLayout::legend(heightTwips(), widthTwips(), fudge(), m_bandTop, m_settings.hideLegend);
    if (!legend.shown) {
        return;
    }
    int widest = 0;
    for (QLabel* cell : m_e.legend) {
        setPoints(cell, legend.fontSize);
        widest = std::max(widest, textWidth(cell, cell->text()));
    }
    // Every cell gets the width of the widest caption plus padding, ending 270 twips before the
    // window's edge. A width of 1320 in a 15000 wide window puts the left edge at 13410.
    const int width = tw(widest + px(120));
    const int left = widthTwips() - width - 270;
    for (int k = 0; k < 8; ++k) {
        m_e.legend[k]->setGeometry(pxRect(left, legend.tops[k], width, legend.cellHeight));
        // Other methods take legend[0] as the sign that the legend is shown and read its left
        // edge, so that cell's visibility also steers the widths of the detail cells and banners.
        m_e.legend[k]->setVisible(m_content.legend[k].visible);
    }
}

void DanceHallDisplay::AdjustImage()
{
    if (m_pictureImage.isNull()) {
        return;
    }
    const double dpi = logicalDpiY();
    const auto fit = fitPicture(pixelsToTwips(m_pictureImage.width(), dpi), pixelsToTwips(m_pictureImage.height(), dpi),
                                widthTwips(), heightTwips(), m_bandTop);
    // Without a fit the picture keeps its last place and visibility.
    if (!fit) {
        return;
    }
    const QRect rect = pxRect(fit->rect.x(), fit->rect.y(), fit->rect.width(), fit->rect.height());
    m_e.picture->setGeometry(rect);
    // Smooth scaling is costly, so it runs only when the size has changed. loadPicture() empties
    // the pixmap to force it for a new picture of equal size.
    if (fit->shown && rect.width() > 0 && rect.height() > 0 && m_e.picture->pixmap().size() != rect.size()) {
        m_e.picture->setPixmap(
            QPixmap::fromImage(m_pictureImage.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }
    m_e.picture->setVisible(fit->shown && m_content.pictureWanted);
    m_e.picture->lower();
}

void DanceHallDisplay::FitPreviousToPicture()
{
    AdjustImage();
    const int end = m_e.picture->isVisibleTo(this) ? m_e.picture->x() : width();
    for (QLabel* line : m_e.previous) {
        line->resize(std::max(end - line->x(), 0), line->height());
    }
}

void DanceHallDisplay::DragCentreBand(int mouseTwips)
{
    // The offset is counted from the press and not from the last move, so steps do not add up
    // errors. Pressed at 5000 with the band at 4000, a mouse at 5600 asks for 4600 before the
    // bounds apply.
    m_bandTop = boundBandTop(m_bandTopAtPress + (mouseTwips - m_dragOrigin), heightTwips());
    // Needed before AdjustPrevLabels(), which reads m_spaceAbove.
    recordSpaces();
    AdjustPrevLabels();
    AdjustUpNextLabels();
    m_settings.displayCentreFraction = centreFraction(m_bandTop, heightTwips());
    recordSpaces();
    AdjustLegendLabels();
    RefreshDisplay();
    AdjustImage();
    FitPreviousToPicture();
    fitTexts();
}

void DanceHallDisplay::loadPicture(const QString& name)
{
    QImageReader reader(QDir(m_programDir).filePath(QStringLiteral("pictures/") + name));
    // Applies the orientation stored in the image file, so a photo taken sideways is shown
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        return; // the previous picture stays
    }
    m_pictureImage = image;
    m_pictureShown = name;
    m_e.picture->setPixmap(QPixmap());
    AdjustImage();
}

// Fetches fresh inputs, turns them into content, paints it and then refits whatever depends on the
// new texts and visibilities. The order matters: widths are measured from texts that apply() has
// set, and fitTexts() runs once the cells have their final widths.
void DanceHallDisplay::RefreshDisplay()
{
    if (!m_inputs || m_inRefresh) {
        return;
    }
    m_inRefresh = true;
    if (m_on && isVisible()) {
        const double dpi =
            QGuiApplication::primaryScreen() != nullptr ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96.0;
        const QPoint twips(pixelsToTwips(x(), dpi), pixelsToTwips(y(), dpi));
        if (m_positionWriter)
            m_positionWriter(twips);
        else
            MonitorPositionFile::write(m_programDir, twips); // failure is skipped
    }
    DisplayInputs inputs = m_inputs();
    inputs.options = optionsFrom(m_settings);
    if (!inputs.pictureExists) {
        inputs.pictureExists = DisplayInputs::picturesIn(QDir(m_programDir).filePath(QStringLiteral("pictures")));
    }
    // The previous content goes in along with the new inputs, so m_content must not be cleared
    // beforehand.
    m_content = displayContentFor(inputs, m_content);
    setWindowTitle(m_content.caption);
    m_e.apply(m_content, m_windowBackground);
    clockChanged();

    const int W = widthTwips();
    const int legendLeft = m_e.legend[0]->isVisibleTo(this) ? m_e.legend[0]->x() : px(W);
    for (int k = 0; k < 6; ++k) {
        QLabel* banner = m_e.banners[k];
        QLabel* line = m_e.upNext[k];
        const auto& content = m_content.banners[k];
        const int right = content.toWindowEdge ? width() : legendLeft;
        // The banner lies over its Up Next line with the same font, origin and height, reaching to
        // the legend or the window's edge.
        banner->setFont(line->font());
        banner->setGeometry(line->x(), line->y(), std::max(right - line->x(), 0), line->height());
        banner->setVisible(content.visible && line->isVisibleTo(this));
        banner->raise();
    }
    const Block previous = previousBlock(m_spaceAbove, danceCount());
    for (int k = 0; k < 5; ++k) {
        m_e.previousCountry[k]->setVisible(m_content.previousCountryShown[k] && k < previous.count);
    }
    if (m_content.picture != m_pictureShown && !m_content.picture.isEmpty()) {
        loadPicture(m_content.picture);
    }
    // Also needed when no picture was loaded, because the new content can change whether one is
    // wanted.
    AdjustImage();
    AdjustLegendLabels();

    // Horizontal fitting.
    int limit = -1;
    // A limit of -1 means nothing stands in the way. With the notice at 600 pixels and the picture
    // at 500, the lines end 100 twips before 500.
    if (m_e.customizeNotice->isVisibleTo(this)) {
        limit = m_e.customizeNotice->x();
    }
    if (m_e.picture->isVisibleTo(this)) {
        limit = limit < 0 ? m_e.picture->x() : std::min(limit, m_e.picture->x());
    }
    if (limit >= 0) {
        for (QLabel* line : m_e.previous) {
            line->resize(std::max(limit - line->x() - px(100), 0), line->height());
        }
    }
    for (QLabel* cell : m_e.detail) {
        const int right = m_e.legend[0]->isVisibleTo(this) ? m_e.legend[0]->x() - px(100) : width();
        cell->resize(std::max(right - cell->x(), 0), cell->height());
    }
    fitTexts();
    // Cleared before the placement check, so that a resize or refresh started from there is not
    // turned away.
    m_inRefresh = false;
    if (!m_setupOpen) {
        CheckDisplayPlacement();
    }
}

void DanceHallDisplay::fitTexts()
{
    // The titles, legend, clock and duration are left out, as their boxes are sized from their own
    // text.
    QList<QLabel*> labels = {m_e.bandName, m_e.originText};
    for (int k = 0; k < 5; ++k) {
        labels << m_e.previous[k] << m_e.previousCountry[k];
    }
    for (int k = 0; k < 6; ++k) {
        labels << m_e.upNext[k] << m_e.detail[k] << m_e.banners[k];
    }
    for (QLabel* label : labels) {
        fitToWidth(label);
    }
}

void DanceHallDisplay::setClockText(const QString& text)
{
    if (m_e.clock->text() == text) {
        return;
    }
    m_e.clock->setText(text);
    // The clock's width follows its text, so its neighbours have to move too.
    clockChanged();
}

void DanceHallDisplay::setProgress(double markerPosition, double barWidth)
{
    // No value leaves the bar as it is; a value is in twips.
    if (const auto width = DisplayClock::progressWidth(widthTwips(), markerPosition, barWidth)) {
        m_e.progress->resize(px(*width), m_e.progress->height());
    }
}
