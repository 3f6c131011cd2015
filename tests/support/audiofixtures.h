#pragma once

#include "audio/audiofileencoder.h"

#include <QString>

#include <vector>

// Test audio: generated signals, files written through the product's encoder,
// an independent decode with plain libavformat/libavcodec (not the engine's
// decoder, so a decoder fault cannot hide itself), and simple measurements.
// Buffers are interleaved float with `channels` channels.
namespace AudioFixtures {

constexpr int DefaultRate = 44100;

qint64 framesFor(double seconds, int sampleRate = DefaultRate);

// A sine of `frequencyHz` on every channel, starting at phase 0.
std::vector<float> sine(double frequencyHz, double seconds, int sampleRate = DefaultRate, int channels = 2,
                        float amplitude = 0.5f);
// Two sines of equal amplitude, summed (peak amplitude = 2 x `amplitude`).
std::vector<float> twoTone(double frequency1Hz, double frequency2Hz, double seconds, int sampleRate = DefaultRate,
                           int channels = 2, float amplitude = 0.25f);
// A little tune: a repeating run of notes (each 0.25 s with a short fade in and
// out), so that tempo and pitch changes are audible and measurable.
std::vector<float> tune(double seconds, int sampleRate = DefaultRate, int channels = 2, float amplitude = 0.4f);
// Uniform white noise in -amplitude..amplitude from a fixed seed.
std::vector<float> noise(double seconds, unsigned seed = 1, int sampleRate = DefaultRate, int channels = 2,
                         float amplitude = 0.5f);

// Writes `samples` through AudioFileEncoder; the format follows the extension.
// Adds a test failure (with the encoder's message) and returns false on error.
bool writeBuffer(const QString& path, const std::vector<float>& samples, int sampleRate = DefaultRate,
                 const AudioFileEncoder::Options& options = {});
// `seconds` of a 440 Hz sine (or the tune) written as `path`'s format.
bool writeSine(const QString& path, double seconds, double frequencyHz = 440.0,
               const AudioFileEncoder::Options& options = {});
bool writeTune(const QString& path, double seconds, const AudioFileEncoder::Options& options = {});

struct Decoded {
    bool ok = false;
    QString error;
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};
// Decodes the first audio stream of a file completely, at its own rate and
// channel count, after the container's start trim (encoder delay) as FFmpeg applies it.
Decoded decodeFile(const QString& path);

// Measurements on one channel of an interleaved buffer, over frames
// [firstFrame, firstFrame + frameCount) (frameCount < 0: to the end).
double rms(const std::vector<float>& samples, int channels = 2, int channel = 0, qint64 firstFrame = 0,
           qint64 frameCount = -1);
// Amplitude of the `frequencyHz` component (Goertzel, Hann window).
double toneAmplitude(const std::vector<float>& samples, double frequencyHz, int sampleRate = DefaultRate,
                     int channels = 2, int channel = 0, qint64 firstFrame = 0, qint64 frameCount = -1);
double toDb(double ratio);

} // namespace AudioFixtures
