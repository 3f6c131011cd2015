/*
 * Converts the speed factor to and from slider steps and percent text, without any state. The
 * slider loses detail through rounding and clamping; the label keeps twelve digits.
 */
#include "playback/temposcale.h"

#include <algorithm>
#include <cmath>

namespace TempoScale {

namespace {

constexpr double StepsPerUnit = 500.0; // slider steps per 1.0 of speed factor
constexpr double Percent = 100.0;

} // namespace

double speedOf(int slider)
{
    return 1.0 + slider / StepsPerUnit;
}

int sliderOf(double speed)
{
    // A NaN would pass through the clamp, and casting it to int is undefined.
    if (!std::isfinite(speed))
        return 0;
    // 1.0731 gives 36.55, so step 37. Clamping before the cast keeps a huge Speed within int.
    const double steps = std::clamp(StepsPerUnit * (speed - 1.0), double(SliderMin), double(SliderMax));
    return static_cast<int>(std::nearbyint(steps));
}

QString labelOf(double speed)
{
    const double percent = Percent * (speed - 1.0);
    if (percent == 0)
        return QStringLiteral("0"); // also for -0
    return QString::number(percent, 'g', 12);
}

std::optional<double> speedOfLabel(const QString& label)
{
    bool ok = false;
    const double percent = label.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return 1.0 + percent / Percent;
}

} // namespace TempoScale
