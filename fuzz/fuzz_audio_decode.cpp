// Decodes an input held in memory through the engine's decoder (the same
// demuxer list, reader and resampling as a file), reads all of it, seeks into
// the middle and reads again. Any crash, hang or sanitizer report is a fault.
#include "audio/ffmpegsource.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first byte chooses the way in: probed like a file, or as a tracker module.
    const bool module = size > 0 && (data[0] & 1) != 0 && (data[0] & 2) != 0;
    std::unique_ptr<FfmpegSource> source =
        FfmpegSource::openMemory(bytes, module ? FfmpegSource::Probe::Module : FfmpegSource::Probe::Any);
    if (!source)
        return 0;
    if (!source->lengthIsExact())
        source->measureLength();
    std::vector<float> buffer(2048 * AudioSource::Channels);
    // At most ten minutes of output per input: a "forever" stream must not hang the run.
    constexpr qint64 Limit = 10LL * 60 * AudioSource::SampleRate;
    qint64 total = 0;
    int n = 0;
    while (total < Limit && (n = source->read(buffer.data(), 2048)) > 0)
        total += n;
    const qint64 length = source->lengthFrames();
    source->seekFrame(length > 0 ? length / 2 : 1000);
    for (int i = 0; i < 8 && source->read(buffer.data(), 2048) > 0; ++i) {
    }
    return 0;
}
