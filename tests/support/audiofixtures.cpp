/*
 * Synthesises test signals, writes them to audio files, decodes files back to float samples with
 * FFmpeg and measures level and tone. A typical path is generator, writeBuffer, decodeFile, then
 * rms or toneAmplitude on the result. While decoding, DecodeContext owns the FFmpeg objects and
 * turns each frame into interleaved float, so generated and decoded buffers can be measured alike.
 * Functions share no state; sample c of frame i sits at i * channels + c throughout.
 */
#include "support/audiofixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace AudioFixtures {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

// The frame range [first, end) that a measurement covers.
std::pair<qint64, qint64> frameRange(const std::vector<float>& samples, int channels, qint64 firstFrame,
                                     qint64 frameCount)
{
    // Whole frames only: an incomplete last frame is dropped by the division. channels must not be
    // 0.
    const qint64 total = qint64(samples.size()) / channels;
    const qint64 first = std::clamp<qint64>(firstFrame, 0, total);
    // A negative count runs to the end; any other is cut off at the last frame. With 100 frames, a
    // start of 90 and a count of 20 give [90, 100). A negative start has already become 0, and the
    // count runs from there.
    const qint64 end = frameCount < 0 ? total : std::min(total, first + frameCount);
    return {first, end};
}

QString averrorText(int averror)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // av_strerror writes a terminated text, a generic one for codes it does not know.
    av_strerror(averror, text, sizeof text);
    return QString::fromUtf8(text);
}

// Owns the FFmpeg objects of one decode.
struct DecodeContext {
    // The pointers start as null and the FFmpeg free functions accept that, so decodeFile can
    // return at any stage and leave the clean-up to the destructor.
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    // Either allocation can fail and leave null; decodeFile checks both before using them.
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();

    ~DecodeContext()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // Converts a decoded frame to interleaved float and appends it.
    bool append(Decoded& out)
    {
        // The converter is made on the first frame, when the decoder's real sample format and
        // layout are known, and is kept for the following ones. Rate and layout are the same on
        // both sides, so only the sample format changes.
        if (!swr) {
            const int ret =
                swr_alloc_set_opts2(&swr, &frame->ch_layout, AV_SAMPLE_FMT_FLT, frame->sample_rate, &frame->ch_layout,
                                    AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
            if (ret < 0 || swr_init(swr) < 0)
                return false;
        }
        const size_t oldSize = out.samples.size();
        out.samples.resize(oldSize + size_t(frame->nb_samples) * size_t(out.channels));
        // Taken after the resize, which may move the buffer. Interleaved output has a single
        // plane, so one pointer is enough.
        auto* target = reinterpret_cast<uint8_t*>(out.samples.data() + oldSize);
        const int converted = swr_convert(swr, &target, frame->nb_samples,
                                          const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted < 0)
            return false;
        // Cuts the buffer back to the frames really converted, so no zero padding is left between
        // frames.
        out.samples.resize(oldSize + size_t(converted) * size_t(out.channels));
        return true;
    }

    // Takes out every frame the decoder has ready, since one packet can yield several. Needing
    // more input and having reached the end are both normal stops and return 0; a negative return
    // is a real error.
    int receiveAll(Decoded& out)
    {
        for (;;) {
            const int ret = avcodec_receive_frame(codec, frame);
            if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
                return 0;
            if (ret < 0)
                return ret;
            // append tells only success from failure, so each conversion error is reported under
            // this one code.
            if (!append(out))
                return AVERROR(ENOMEM);
        }
    }
};

} // namespace

qint64 framesFor(double seconds, int sampleRate)
{
    // Rounds to the nearest frame, halves upwards for positive lengths: 0.25 s is 11025 frames at
    // 44100 Hz, and 5512.5 becomes 5513 at 22050 Hz.
    return qint64(std::llround(seconds * sampleRate));
}

std::vector<float> sine(double frequencyHz, double seconds, int sampleRate, int channels, float amplitude)
{
    const qint64 frames = framesFor(seconds, sampleRate);
    std::vector<float> out(size_t(frames * channels));
    for (qint64 i = 0; i < frames; ++i) {
        // The phase is worked out from the frame number instead of being summed up, so rounding
        // errors do not grow with the length.
        const auto value = float(amplitude * std::sin(TwoPi * frequencyHz * double(i) / sampleRate));
        for (int c = 0; c < channels; ++c)
            out[size_t(i * channels + c)] = value;
    }
    return out;
}

std::vector<float> twoTone(double frequency1Hz, double frequency2Hz, double seconds, int sampleRate, int channels,
                           float amplitude)
{
    std::vector<float> out = sine(frequency1Hz, seconds, sampleRate, channels, amplitude);
    // Same length, rate and channels as the first tone, so both buffers have the same size and one
    // index serves both.
    const std::vector<float> second = sine(frequency2Hz, seconds, sampleRate, channels, amplitude);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] += second[i];
    return out;
}

std::vector<float> tune(double seconds, int sampleRate, int channels, float amplitude)
{
    // A, C#, E, A', E, C#: a broken A major chord, a quarter second a note.
    constexpr double Notes[] = {440.0, 554.37, 659.26, 880.0, 659.26, 554.37};
    const qint64 frames = framesFor(seconds, sampleRate);
    const qint64 noteFrames = framesFor(0.25, sampleRate);
    const qint64 fadeFrames = framesFor(0.01, sampleRate);
    std::vector<float> out(size_t(frames * channels));
    for (qint64 i = 0; i < frames; ++i) {
        // At 44100 Hz a note has 11025 frames, so frame 70000 is in note 6, which wraps round to
        // the first of the six, at 3850 frames into it.
        const qint64 note = i / noteFrames;
        const qint64 inNote = i % noteFrames;
        const double frequency = Notes[note % std::size(Notes)];
        // Distance to the nearer end of the note. The envelope climbs from 0 over the first 441
        // frames and falls back to 0 over the last, which hides the jump where the phase starts
        // again with each note.
        const qint64 edge = std::min(inNote, noteFrames - 1 - inNote);
        const double envelope = edge < fadeFrames ? double(edge) / double(fadeFrames) : 1.0;
        const auto value = float(amplitude * envelope * std::sin(TwoPi * frequency * double(inNote) / sampleRate));
        for (int c = 0; c < channels; ++c)
            out[size_t(i * channels + c)] = value;
    }
    return out;
}

std::vector<float> noise(double seconds, unsigned seed, int sampleRate, int channels, float amplitude)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-amplitude, amplitude);
    std::vector<float> out(size_t(framesFor(seconds, sampleRate) * channels));
    // Each sample draws its own value, so the channels carry different noise.
    for (float& v : out)
        v = distribution(generator);
    return out;
}

bool writeBuffer(const QString& path, const std::vector<float>& samples, int sampleRate,
                 const AudioFileEncoder::Options& options)
{
    QString error;
    // options.channels must match how the samples are interleaved, because the frame count is
    // derived from it.
    const qint64 frames = qint64(samples.size()) / options.channels;
    if (!AudioFileEncoder::encodeFile(path, samples.data(), frames, sampleRate, options, &error)) {
        // ADD_FAILURE marks the test as failed but lets it run on; the caller has to look at the
        // return value to stop.
        ADD_FAILURE() << "writing " << path.toStdString() << ": " << error.toStdString();
        return false;
    }
    return true;
}

bool writeSine(const QString& path, double seconds, double frequencyHz, const AudioFileEncoder::Options& options)
{
    // The signal is generated with the channel count from the options, so buffer and encoder
    // agree.
    return writeBuffer(path, sine(frequencyHz, seconds, DefaultRate, options.channels), DefaultRate, options);
}

bool writeTune(const QString& path, double seconds, const AudioFileEncoder::Options& options)
{
    return writeBuffer(path, tune(seconds, DefaultRate, options.channels), DefaultRate, options);
}

Decoded decodeFile(const QString& path)
{
    Decoded out;
    DecodeContext d;
    // Returns a copy of the result so far: samples decoded before the error stay in it, with ok
    // false.
    auto failWith = [&out](const QString& what, int averror) {
        out.ok = false;
        out.error = QStringLiteral("%1: %2").arg(what, averrorText(averror));
        return out;
    };
    if (!d.packet || !d.frame)
        return failWith(QStringLiteral("alloc"), AVERROR(ENOMEM));
    // FFmpeg expects file names in UTF-8, on Windows too.
    const QByteArray name = path.toUtf8();
    int ret = avformat_open_input(&d.format, name.constData(), nullptr, nullptr);
    if (ret < 0)
        return failWith(QStringLiteral("open"), ret);
    ret = avformat_find_stream_info(d.format, nullptr);
    if (ret < 0)
        return failWith(QStringLiteral("stream info"), ret);
    const AVCodec* decoder = nullptr;
    // Also picks the decoder for the stream. A negative result means no audio stream or no decoder
    // for it.
    const int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0)
        return failWith(QStringLiteral("no audio stream"), stream);
    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec)
        return failWith(QStringLiteral("alloc"), AVERROR(ENOMEM));
    // Must come before opening the decoder, which needs the stream's parameters and header data.
    avcodec_parameters_to_context(d.codec, d.format->streams[stream]->codecpar);
    ret = avcodec_open2(d.codec, decoder, nullptr);
    if (ret < 0)
        return failWith(QStringLiteral("decoder"), ret);
    out.sampleRate = d.codec->sample_rate;
    out.channels = d.codec->ch_layout.nb_channels;

    while ((ret = av_read_frame(d.format, d.packet)) >= 0) {
        if (d.packet->stream_index == stream) {
            ret = avcodec_send_packet(d.codec, d.packet);
            if (ret < 0 && ret != AVERROR(EAGAIN)) {
                av_packet_unref(d.packet);
                return failWith(QStringLiteral("decode"), ret);
            }
            if ((ret = d.receiveAll(out)) < 0) {
                av_packet_unref(d.packet);
                return failWith(QStringLiteral("decode"), ret);
            }
        }
        // Each successful read hands over a reference to packet data, to be released before the
        // packet is used again, also for packets of other streams.
        av_packet_unref(d.packet);
    }
    // The loop ends on any negative code, and only the end of the file is a normal one.
    if (ret != AVERROR_EOF)
        return failWith(QStringLiteral("read"), ret);
    // A null packet starts the flush: the decoder gives out the frames it was still holding,
    // without which the end of the audio would be missing.
    avcodec_send_packet(d.codec, nullptr);
    if ((ret = d.receiveAll(out)) < 0)
        return failWith(QStringLiteral("decode"), ret);
    out.ok = true;
    return out;
}

double rms(const std::vector<float>& samples, int channels, int channel, qint64 firstFrame, qint64 frameCount)
{
    const auto [first, end] = frameRange(samples, channels, firstFrame, frameCount);
    // An empty range counts as silence and avoids dividing by zero.
    if (end <= first)
        return 0.0;
    double sum = 0.0;
    for (qint64 i = first; i < end; ++i) {
        const double v = samples[size_t(i * channels + channel)];
        sum += v * v;
    }
    // A full-length sine of amplitude 0.5 comes out near 0.354, its amplitude divided by the
    // square root of 2.
    return std::sqrt(sum / double(end - first));
}

double toneAmplitude(const std::vector<float>& samples, double frequencyHz, int sampleRate, int channels, int channel,
                     qint64 firstFrame, qint64 frameCount)
{
    const auto [first, end] = frameRange(samples, channels, firstFrame, frameCount);
    const qint64 n = end - first;
    // A single frame would make the window divide by n - 1 = 0.
    if (n < 2)
        return 0.0;
    const double coefficient = 2.0 * std::cos(TwoPi * frequencyHz / sampleRate);
    double s1 = 0.0;
    double s2 = 0.0;
    double windowSum = 0.0;
    for (qint64 i = 0; i < n; ++i) {
        // The Hann window rises from 0 to 1 and falls back to 0, which keeps other tones and
        // cut-off periods from leaking into the result.
        const double window = 0.5 - 0.5 * std::cos(TwoPi * double(i) / double(n - 1));
        windowSum += window;
        // One Goertzel step: only the last two states are kept, so a single frequency is measured
        // without a full transform, and it need not fit a whole number of periods.
        const double s0 = window * samples[size_t((first + i) * channels + channel)] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // A sine of amplitude A gives a magnitude of about A * windowSum / 2, so this scaling returns
    // A. Rounding can push a tiny power below zero, which the max catches before the root.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

double toDb(double ratio)
{
    // For amplitude ratios, not power: 0.5 gives about -6.02 dB, and 0 gives minus infinity.
    return 20.0 * std::log10(ratio);
}

} // namespace AudioFixtures
