/*
 * Computes the display's geometry from plain numbers and keeps no state between calls. The band's
 * top is the shared input of the line blocks, the legend and the picture, so it has to be settled
 * before those are computed. Blocks without room come back with count 0, and a legend without room
 * stays unshown. The last functions choose the window's own place and convert between twips and
 * pixels.
 */
#include "display/displaylayout.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace DisplayLayout {
namespace {
int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}
} // namespace

int boundBandTop(int bandTop, int windowHeight, int bandHeight)
{
    const int eighth = windowHeight / 8;
    if (bandTop < eighth) {
        return eighth;
    }
    // With a height of 16000 and the default band, a top of 11000 leaves 1545 below, less than
    // 2000, so the band moves up to 14000 - 2655 - 800 = 10545.
    if (windowHeight - bandTop - bandHeight - DefaultFudge < eighth) {
        return rounded(7.0 * windowHeight / 8.0) - bandHeight - DefaultFudge;
    }
    return bandTop;
}

Block previousBlock(int bandTop, int danceCount)
{
    Block block;
    const int space = bandTop;
    if (danceCount <= 0) {
        // Six shares: five lines and the title. A top of 1800 gives pitch 230 and just keeps the
        // title; 1500 gives 180, so the title goes and five lines of 1500 / 5 - 70 = 230 remain.
        block.pitch = rounded(space / 6.0 - LinePitchGap);
        if (block.pitch >= 230) {
            block.titleShown = true;
            block.count = 5;
        } else {
            block.count = std::clamp(space / 300, 0, 5);
            block.pitch = block.count > 0 ? space / block.count - LinePitchGap : 0;
        }
    } else {
        block.count = std::min(danceCount, 5);
        block.pitch = space / block.count - LinePitchGap;
    }
    if (block.pitch <= 0) {
        block.count = 0;
        block.pitch = 0;
        block.titleShown = false;
    }
    block.fontSize = block.pitch / 22;
    for (int k = 0; k < block.count; ++k) {
        block.tops[k] = space - (block.pitch + LinePitchGap) * (k + 1);
    }
    return block;
}

Block upNextBlock(int windowHeight, int fudge, int bandTop, int danceCount, int bandHeight)
{
    Block block;
    const int bandBottom = bandTop + bandHeight;
    const int space = windowHeight - fudge - bandBottom;
    block.pitch = rounded(space / 7.0 - LinePitchGap);
    if (danceCount != 0) {
        block.count = std::clamp(danceCount, 1, 6);
        block.pitch = space / block.count;
    } else if (block.pitch > 229) {
        block.titleShown = true;
        block.count = 6;
    } else {
        block.count = space / 300;
        // Less than 300 of space gives a count of 0 or below; setting 6 avoids dividing by zero,
        // and a pitch that is still not positive empties the block below.
        if (block.count <= 0 || block.count > 6) {
            block.count = 6;
        }
        block.pitch = space / block.count;
    }
    if (block.pitch <= 0) {
        block.count = 0;
        block.pitch = 0;
        block.titleShown = false;
    }
    block.fontSize = block.pitch / 22;
    const int step = block.pitch + LinePitchGap;
    for (int k = 0; k < block.count; ++k) {
        // The title takes the first step under the band, so the lines start one step lower when it
        // is shown.
        block.tops[k] = bandBottom + step * k + (block.titleShown ? step : 0);
    }
    block.titleTop = bandBottom;
    return block;
}

Legend legend(int windowHeight, int windowWidth, int fudge, int bandTop, bool hideLegend, int bandHeight)
{
    Legend legend;
    if (hideLegend) {
        return legend;
    }
    const int bandBottom = bandTop + bandHeight;
    // With height 10000, fudge 800 and the band ending at 6000, a cell is (10000 - 1280 - 6000) /
    // 8 = 340 high.
    const int cell = std::min(rounded((windowHeight - 1.6 * fudge - bandBottom) / 8.0), 420);
    if (cell < 230 || windowWidth < 15000) {
        return legend;
    }
    legend.shown = true;
    legend.cellHeight = cell;
    legend.fontSize = cell / 22;
    for (int k = 0; k < 8; ++k) {
        legend.tops[k] = bandBottom + 20 + k * cell;
    }
    return legend;
}

std::optional<Picture> fitPicture(int naturalWidth, int naturalHeight, int windowWidth, int windowHeight, int bandTop)
{
    if (naturalWidth <= 0 || naturalHeight <= 0) {
        return std::nullopt;
    }
    double height = bandTop;
    double width = std::round(static_cast<double>(naturalWidth) * bandTop / naturalHeight);
    // A 300 x 200 picture over a top of 5000 would be 7500 wide; in a window 16000 wide it is cut
    // to 6400 and its height follows to 4267, keeping the proportions.
    if (width > 0.4 * windowWidth) {
        width = 0.4 * windowWidth;
        height = naturalHeight * width / naturalWidth;
    }
    Picture picture;
    const int w = rounded(width);
    const int h = rounded(height);
    // Too low to show, yet the size is still returned, unlike the empty result for an unknown
    // picture size.
    if (height < windowHeight / 7.0) {
        picture.rect = QRect(windowWidth - w, 0, w, h);
        return picture;
    }
    picture.shown = true;
    picture.rect = QRect(windowWidth - w, bandTop - h, w, h);
    return picture;
}

int bandTopAfterResize(int windowHeight, int spaceAbove, int spaceBelow, int bandHeight)
{
    const int total = spaceAbove + spaceBelow;
    if (total <= 0) {
        return spaceAbove;
    }
    // The cast keeps the product out of int arithmetic and the division from truncating.
    return rounded(static_cast<double>(windowHeight - bandHeight - DefaultFudge) * spaceAbove / total);
}

int spaceBelow(int windowHeight, int bandTop, int bandHeight)
{
    return windowHeight - DefaultFudge - (bandTop + bandHeight);
}

double centreFraction(int bandTop, int windowHeight, int bandHeight)
{
    if (windowHeight <= 0) {
        return 0.5;
    }
    return std::round((bandTop + bandHeight / 2.0) / windowHeight * 100.0) / 100.0;
}

int bandTopFromFraction(double fraction, int windowHeight, int bandHeight)
{
    // The negated test also replaces NaN by 0.5.
    if (!(fraction > 0 && fraction < 1)) {
        fraction = 0.5;
    }
    return rounded(fraction * (windowHeight - DefaultFudge) - bandHeight / 2.0);
}

int fudgeFrom(const QString& boxText)
{
    bool ok = false;
    const double value = boxText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e6) {
        return DefaultFudge;
    }
    return rounded(value);
}

bool placedApart(const QRect& display, const QRect& mainWindow)
{
    // Not QRect::right(), which is one less than x + width.
    const int displayRight = display.x() + display.width();
    const int mainRight = mainWindow.x() + mainWindow.width();
    return display.y() <= mainWindow.y() - 500 || display.x() <= mainWindow.x() - 500 ||
           displayRight >= mainRight + 500;
}

bool needsPlacementReset(bool shown, const QRect& display, const QRect& mainWindow, int primaryScreenWidth,
                         bool interaction)
{
    return shown && !placedApart(display, mainWindow) && primaryScreenWidth > 17000 && !interaction;
}

QRect resetGeometry(const QRect& screen)
{
    return QRect(screen.x(), screen.y(), rounded(0.9 * screen.width()), rounded(0.9 * screen.height()));
}

QRect placeOnScreens(const QRect& remembered, const QList<QRect>& screens, int primaryIndex)
{
    if (screens.isEmpty()) {
        return remembered;
    }
    if (remembered.width() > 0 && remembered.height() > 0) {
        // The title strip must be reachable to move the window by hand.
        const QRect strip(remembered.x(), remembered.y(), remembered.width(), std::min(remembered.height(), 40));
        for (const QRect& screen : screens) {
            const QRect common = screen.intersected(strip);
            // At least 100 pixels of the strip's width must be on one screen, or its whole width
            // when the window is narrower.
            if (common.width() >= std::min(100, strip.width()) && common.height() > 0) {
                return remembered;
            }
        }
    }
    // The clamp makes an index of -1 usable. With a single screen the loop finds no other, and the
    // target stays the primary.
    int target = std::clamp(primaryIndex, 0, static_cast<int>(screens.size()) - 1);
    for (int i = 0; i < screens.size(); ++i) {
        if (i != target) {
            target = i;
            break;
        }
    }
    return resetGeometry(screens[target]);
}

int twipsToPixels(int twips, double dotsPerInch)
{
    return rounded(twips * dotsPerInch / 1440.0);
}

int pixelsToTwips(int pixels, double dotsPerInch)
{
    // Without a usable resolution, 15 twips per pixel is assumed, which is 1440 / 96.
    return dotsPerInch > 0 ? rounded(pixels * 1440.0 / dotsPerInch) : pixels * 15;
}
} // namespace DisplayLayout
