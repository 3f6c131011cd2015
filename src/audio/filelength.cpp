#include "audio/filelength.h"

#include "audio/ffmpegsource.h"

double FileLength::measureSeconds(const QString& nativePath)
{
    for (const FfmpegSource::Probe probe : {FfmpegSource::Probe::Any, FfmpegSource::Probe::Module}) {
        std::unique_ptr<FfmpegSource> source = FfmpegSource::openFile(nativePath, probe);
        if (!source)
            continue;
        // As the engine's opener: a stream without any length first gets the
        // packets' sum; then what only estimates is measured exactly, as the
        // decode thread does. A measurement that fails keeps the estimate.
        if (!source->lengthIsExact() && source->lengthFrames() < 0)
            source->measureLength(false);
        if (!source->lengthIsExact())
            source->measureLength(true);
        const qint64 frames = source->lengthFrames();
        return frames < 0 ? -1.0 : static_cast<double>(frames) / AudioSource::SampleRate;
    }
    return -1.0;
}
