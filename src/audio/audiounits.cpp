#include "audio/audiounits.h"

#include <cmath>

namespace AudioUnits {

double tempoPercent(double speedFactor)
{
    return (speedFactor - 1.0) * 150.0;
}

double tempoRatio(double speedFactor)
{
    return 1.0 + tempoPercent(speedFactor) / 100.0;
}

float volumeLinear(int volumeValue)
{
    // Integer arithmetic so that the halves (value + 4000 = 40k + 20) round to even exactly.
    // Values outside the slider's range are held to it: never louder than full.
    const int scaled = volumeValue < -4000 ? 0 : volumeValue > 0 ? 4000 : volumeValue + 4000;
    int p = scaled / 40;
    const int rest = scaled % 40;
    if (rest > 20 || (rest == 20 && (p % 2) != 0))
        ++p;
    return static_cast<float>(p) / 100.0f;
}

float bandGainDb(int slider)
{
    return static_cast<float>(10 - slider);
}

float reverbWet(int slider)
{
    const double wet = 3.0 - slider / 7.0;
    return wet < 0.2 ? 0.0f : static_cast<float>(wet);
}

double playSeconds(double recordingSeconds, double speedFactor)
{
    const double ratio = tempoRatio(speedFactor > 0 ? speedFactor : 1.0);
    return ratio > 0 ? recordingSeconds / ratio : recordingSeconds;
}

} // namespace AudioUnits
