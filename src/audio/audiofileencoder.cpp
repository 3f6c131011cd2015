/*
 * Turns interleaved float samples into a finished audio file in one pass. Samples go through the
 * resampler, which also converts them to the codec's format, into a FIFO, are cut there into
 * frames of the codec's size, and leave as packets that the muxer writes through callbacks into a
 * QSaveFile. Calls must come in the order open(), any number of write(), then finish(). All of
 * them share one heap-allocated State. The first failure marks it failed, and later calls then
 * return false and keep the first error text until open() starts afresh.
 */
#include "audiofileencoder.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// Muxer and encoder are FFmpeg names looked up at run time, so a listed suffix can still fail in
// open() when the installed FFmpeg was built without that encoder.
struct FormatChoice {
    const char* suffix;
    const char* muxer;
    const char* encoder;
};

// .m4a goes into the iPod flavour of MP4, which every player reads as M4A.
constexpr FormatChoice Formats[] = {
    {"wav", "wav", "pcm_s16le"}, {"mp3", "mp3", "libmp3lame"}, {"ogg", "ogg", "libvorbis"}, {"opus", "opus", "libopus"},
    {"flac", "flac", "flac"},    {"m4a", "ipod", "aac"},       {"wma", "asf", "wmav2"},
};

// Input is converted in slices of this many frames, so a long buffer never
// needs one huge conversion buffer.
constexpr int SliceFrames = 4096;
constexpr int IoBufferSize = 64 * 1024;

QString averrorText(int averror)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

// Owns everything that belongs to one output file. The pointers start as null and the destructor
// copes with that, so open() can return at any step without cleaning up. The address must stay
// fixed while the file is open, because the I/O callbacks receive it as their opaque pointer.
struct AudioFileEncoder::State {
    QSaveFile file;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwrContext* swr = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    uint8_t** slice = nullptr; // converted samples of one input slice, codec format
    // Samples per channel that fit in slice. It goes back to 0 whenever slice is freed, so a
    // failed reallocation never leaves a stale size behind.
    int sliceCapacity = 0;
    int channels = 2;
    int frameSize = 0; // samples per codec frame
    // True when the codec accepts a final frame shorter than frameSize; otherwise sendFrame() pads
    // it.
    bool smallLastFrame = false;
    // Timestamp of the next frame, counted in samples at the codec's rate, not the input's.
    int64_t nextPts = 0;
    bool headerWritten = false;
    bool failed = false;

    ~State()
    {
        // The samples of all channels sit in one block that starts at slice[0], and the pointer
        // array is a second allocation. The block goes first, since its address is stored in the
        // array.
        if (slice) {
            av_freep(&slice[0]);
            av_freep(&slice);
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
        if (fifo)
            av_audio_fifo_free(fifo);
        swr_free(&swr);
        avcodec_free_context(&codec);
        if (format)
            avformat_free_context(format);
        // Freeing the context does not free its buffer. The buffer is reached through io because
        // FFmpeg may have replaced the one that open() allocated.
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        // An uncommitted QSaveFile removes its temporary file on destruction.
    }

    // FFmpeg calls this whenever its I/O buffer is emptied. A short write counts as an error,
    // which FFmpeg also keeps in io->error, where finish() looks for it.
    static int writePacket(void* opaque, uint8_t* data, int size)
    {
        auto* self = static_cast<State*>(opaque);
        const qint64 written = self->file.write(reinterpret_cast<const char*>(data), size);
        return written == size ? size : AVERROR(EIO);
    }

    // Lets a muxer return to bytes already written, as the WAV muxer does to fill in the sizes in
    // its header once they are known.
    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        auto* self = static_cast<State*>(opaque);
        // The force flag is or-ed into whence and would make the comparisons below miss.
        whence &= ~AVSEEK_FORCE;
        // This is a query for the size, not a move, so the file position has to stay as it is.
        if (whence == AVSEEK_SIZE)
            return self->file.size();
        int64_t target = offset;
        if (whence == SEEK_CUR)
            target += self->file.pos();
        else if (whence == SEEK_END)
            target += self->file.size();
        else if (whence != SEEK_SET)
            return AVERROR(EINVAL);
        if (target < 0 || !self->file.seek(target))
            return AVERROR(EIO);
        return target;
    }
};

// Both are defined here and not in the header because unique_ptr needs the complete State to
// destroy it.
AudioFileEncoder::AudioFileEncoder() = default;
AudioFileEncoder::~AudioFileEncoder() = default;

QStringList AudioFileEncoder::supportedSuffixes()
{
    QStringList suffixes;
    for (const FormatChoice& f : Formats)
        suffixes << QString::fromLatin1(f.suffix);
    return suffixes;
}

// Returns false in every case, so callers can write `return fail(...)`. There may be no State yet
// when open() rejects its arguments; m_error alone then makes later calls fail with the same text.
bool AudioFileEncoder::fail(const QString& what)
{
    m_error = QStringLiteral("Cannot write %1: %2").arg(m_path, what);
    if (m_state)
        m_state->failed = true;
    return false;
}

bool AudioFileEncoder::fail(const QString& what, int averror)
{
    return fail(QStringLiteral("%1 (%2)").arg(what, averrorText(averror)));
}

bool AudioFileEncoder::open(const QString& path, int sampleRate, const Options& options)
{
    // Dropping the old State first discards a file that was begun but not finished.
    m_state.reset();
    m_path = path;
    m_error.clear();

    // Only the part after the last dot counts, in any case: "Waltz.Final.MP3" gives "mp3".
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto choice = std::find_if(std::begin(Formats), std::end(Formats),
                                     [&suffix](const FormatChoice& f) { return suffix == QLatin1String(f.suffix); });
    if (choice == std::end(Formats))
        return fail(QStringLiteral("unknown audio file type \"%1\" (known: %2)")
                        .arg(suffix, supportedSuffixes().join(QStringLiteral(", "))));
    if (options.channels < 1 || options.channels > 2)
        return fail(QStringLiteral("%1 channels; only mono and stereo are written").arg(options.channels));
    if (sampleRate < 8000 || sampleRate > 384000)
        return fail(QStringLiteral("unusable sample rate %1 Hz").arg(sampleRate));

    const bool isWavFloat = suffix == QLatin1String("wav") && options.wavFloat;
    const char* encoderName = isWavFloat ? "pcm_f32le" : choice->encoder;
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
    if (!encoder)
        return fail(QStringLiteral("this system's FFmpeg has no %1 encoder").arg(QLatin1String(encoderName)));
    const AVOutputFormat* muxer = av_guess_format(choice->muxer, nullptr, nullptr);
    if (!muxer)
        return fail(QStringLiteral("this system's FFmpeg cannot write %1 files").arg(QLatin1String(choice->muxer)));

    m_state = std::make_unique<State>();
    State& s = *m_state;
    s.channels = options.channels;

    // The name only tells the muxer what it writes (the bytes go through our own I/O).
    const QByteArray name = path.toUtf8();
    int ret = avformat_alloc_output_context2(&s.format, muxer, nullptr, name.constData());
    if (ret < 0 || !s.format)
        return fail(QStringLiteral("no output context"), ret);
    s.codec = avcodec_alloc_context3(encoder);
    if (!s.codec)
        return fail(QStringLiteral("out of memory"));

    // Prefer float samples (no conversion); otherwise the codec's first choice.
    AVSampleFormat sampleFormat = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLT;
    // The first format is the fallback, and a float format, packed or planar, replaces it when one
    // is listed. Without a list the loop does not run and packed float stays.
    for (const AVSampleFormat* f = encoder->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
        if (*f == AV_SAMPLE_FMT_FLT || *f == AV_SAMPLE_FMT_FLTP) {
            sampleFormat = *f;
            break;
        }
    }
    // Keep the input rate when the codec takes it; else 48 kHz, else its highest.
    int codecRate = sampleRate;
    if (encoder->supported_samplerates) {
        bool takesInput = false;
        int best = 0;
        for (const int* r = encoder->supported_samplerates; *r; ++r) {
            takesInput = takesInput || *r == sampleRate;
            // Once 48000 is found it sticks. For a list of 96000, 48000, 44100, best goes from
            // 96000 to 48000 and stays there; for 44100, 32000 it ends at 44100. A zero ends the
            // list.
            if (*r == 48000 || (best != 48000 && *r > best))
                best = *r;
        }
        if (!takesInput)
            codecRate = best;
    }

    AVCodecContext* c = s.codec;
    c->sample_fmt = sampleFormat;
    c->sample_rate = codecRate;
    av_channel_layout_default(&c->ch_layout, s.channels);
    // One tick per sample, so timestamps are plain sample counts.
    c->time_base = AVRational{1, codecRate};
    if (suffix == QLatin1String("mp3")) {
        if (options.mp3Mode == Mp3Mode::Vbr) {
            c->flags |= AV_CODEC_FLAG_QSCALE;
            // FFmpeg expects the quality in lambda units, 118 to a step, so quality 4 is passed as
            // 472.
            c->global_quality = FF_QP2LAMBDA * std::clamp(options.mp3VbrQuality, 0, 9);
        } else {
            c->bit_rate = options.mp3Bitrate;
        }
    } else if (suffix == QLatin1String("ogg")) {
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * 5;
    } else if (suffix == QLatin1String("m4a")) {
        c->bit_rate = 160000;
    } else if (suffix == QLatin1String("opus") || suffix == QLatin1String("wma")) {
        c->bit_rate = 128000;
    }
    // Some containers keep the codec's setup data in their own header. The flag makes the encoder
    // hand that data over separately, and it has to be set before avcodec_open2().
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    ret = avcodec_open2(c, encoder, nullptr);
    if (ret < 0)
        return fail(QStringLiteral("the %1 encoder refused its settings").arg(QLatin1String(encoderName)), ret);
    // The frame size is known only after the codec is open. PCM reports 0, meaning any size will
    // do, and is then fed SliceFrames at a time.
    const bool variableFrames = (encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) || c->frame_size <= 0;
    s.frameSize = variableFrames ? SliceFrames : c->frame_size;
    s.smallLastFrame = variableFrames || (encoder->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);

    s.stream = avformat_new_stream(s.format, nullptr);
    if (!s.stream)
        return fail(QStringLiteral("out of memory"));
    // Must follow avcodec_open2(), which fills in the setup data that is copied here for the
    // muxer.
    ret = avcodec_parameters_from_context(s.stream->codecpar, c);
    if (ret < 0)
        return fail(QStringLiteral("codec parameters"), ret);
    s.stream->time_base = c->time_base;

    AVChannelLayout inputLayout;
    av_channel_layout_default(&inputLayout, s.channels);
    // Handles sample rate and sample format together; the channel count is the same on both sides.
    ret = swr_alloc_set_opts2(&s.swr, &c->ch_layout, c->sample_fmt, c->sample_rate, &inputLayout, AV_SAMPLE_FMT_FLT,
                              sampleRate, 0, nullptr);
    av_channel_layout_uninit(&inputLayout);
    if (ret < 0 || (ret = swr_init(s.swr)) < 0)
        return fail(QStringLiteral("sample conversion"), ret);
    // Holds samples in the codec's format and rate. The size is a starting capacity, since the
    // FIFO grows when a write needs more room.
    s.fifo = av_audio_fifo_alloc(c->sample_fmt, s.channels, std::max(s.frameSize, SliceFrames) * 2);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.fifo || !s.frame || !s.packet)
        return fail(QStringLiteral("out of memory"));
    // FFmpeg's WMA encoder announces a one-frame delay that it does not add,
    // while its decoder drops that first frame: without this much silence in
    // front, the first 46 ms of the music would be lost.
    const bool canFlush = encoder->capabilities & AV_CODEC_CAP_DELAY;
    // The FIFO is still empty at this point, so the silence lands ahead of the first converted
    // sample. On failure writeSilence() has already set the error text.
    if (!canFlush && c->initial_padding > 0 && !writeSilence(c->initial_padding))
        return false;

    // Opened only after the codec has accepted its settings, so a refused format or rate creates
    // no temporary file.
    s.file.setFileName(path);
    if (!s.file.open(QIODevice::WriteOnly))
        return fail(s.file.errorString());
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
    if (!ioBuffer)
        return fail(QStringLiteral("out of memory"));
    // On success the context takes over the buffer; on failure it is still ours and must be freed
    // here. The 1 makes the context writable, hence no read callback.
    s.io = avio_alloc_context(ioBuffer, IoBufferSize, 1, &s, nullptr, &State::writePacket, &State::seek);
    if (!s.io) {
        av_free(ioBuffer);
        return fail(QStringLiteral("out of memory"));
    }
    s.format->pb = s.io;

    AVDictionary* muxerOptions = nullptr;
    if (suffix == QLatin1String("mp3"))
        av_dict_set(&muxerOptions, "write_xing", options.mp3InfoTag ? "1" : "0", 0);
    ret = avformat_write_header(s.format, &muxerOptions);
    // avformat_write_header() leaves the options it did not use in the dictionary, so it is freed
    // before ret is checked.
    av_dict_free(&muxerOptions);
    if (ret < 0)
        return fail(QStringLiteral("file header"), ret);
    s.headerWritten = true;
    return true;
}

// Works through the input in slices: 10000 frames become 4096, 4096 and 1808. Zero frames succeed,
// even with a null pointer. Up to one codec frame less a sample may wait in the FIFO until the
// next call or finish().
bool AudioFileEncoder::write(const float* interleaved, qint64 frames)
{
    if (!m_state || m_state->failed)
        return m_error.isEmpty() ? fail(QStringLiteral("the encoder is not open")) : false;
    State& s = *m_state;
    if (frames < 0 || (frames > 0 && !interleaved))
        return fail(QStringLiteral("invalid sample buffer"));

    qint64 done = 0;
    while (done < frames) {
        const int count = static_cast<int>(std::min<qint64>(SliceFrames, frames - done));
        // An upper bound that includes what the resampler still holds from earlier slices, so it
        // can exceed count even without a rate change.
        const int capacity = swr_get_out_samples(s.swr, count);
        if (capacity > s.sliceCapacity) {
            if (s.slice) {
                av_freep(&s.slice[0]);
                av_freep(&s.slice);
            }
            s.sliceCapacity = 0;
            if (av_samples_alloc_array_and_samples(&s.slice, nullptr, s.channels, capacity, s.codec->sample_fmt, 0) < 0)
                return fail(QStringLiteral("out of memory"));
            s.sliceCapacity = capacity;
        }
        const auto* input = reinterpret_cast<const uint8_t*>(interleaved + done * s.channels);
        // Interleaved input is a single plane, so one pointer is enough. The result can be less
        // than count, because the resampler keeps some samples back.
        const int converted = swr_convert(s.swr, s.slice, s.sliceCapacity, &input, count);
        if (converted < 0)
            return fail(QStringLiteral("sample conversion"), converted);
        if (av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(s.slice), converted) < converted)
            return fail(QStringLiteral("out of memory"));
        // Encoding after each slice keeps the FIFO from growing with the length of the input.
        if (!encodeFromFifo(false))
            return false;
        done += count;
    }
    return true;
}

// Empties each stage in the order the samples pass through them: resampler, FIFO, codec, muxer,
// I/O buffer. Only then is the temporary file moved into place; a failure at any earlier step
// leaves the target untouched.
bool AudioFileEncoder::finish()
{
    if (!m_state || m_state->failed)
        return m_error.isEmpty() ? fail(QStringLiteral("the encoder is not open")) : false;
    State& s = *m_state;

    // What the resampler still holds (its filter delay) goes out first.
    for (;;) {
        // Without an earlier write() there is no slice yet. One sample of room is enough then,
        // because the loop repeats until the resampler returns 0.
        const int capacity = std::max(s.sliceCapacity, 1);
        if (!s.slice &&
            av_samples_alloc_array_and_samples(&s.slice, nullptr, s.channels, capacity, s.codec->sample_fmt, 0) >= 0)
            s.sliceCapacity = capacity;
        if (!s.slice)
            return fail(QStringLiteral("out of memory"));
        // Null input asks the resampler for its remaining samples.
        const int converted = swr_convert(s.swr, s.slice, s.sliceCapacity, nullptr, 0);
        if (converted < 0)
            return fail(QStringLiteral("sample conversion"), converted);
        if (converted == 0)
            break;
        if (av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(s.slice), converted) < converted)
            return fail(QStringLiteral("out of memory"));
    }
    if (!encodeFromFifo(true))
        return false;

    // A null frame tells the codec that no more input follows. drainPackets() then runs to the end
    // of the stream and so collects the packets the codec had held back.
    int ret = avcodec_send_frame(s.codec, nullptr);
    if (ret < 0)
        return fail(QStringLiteral("encoder flush"), ret);
    if (!drainPackets())
        return false;
    ret = av_write_trailer(s.format);
    if (ret < 0)
        return fail(QStringLiteral("file trailer"), ret);
    // The last bytes of the trailer may reach the file only now, so the error is checked after the
    // flush.
    avio_flush(s.io);
    if (s.io->error < 0)
        return fail(QStringLiteral("write error"), s.io->error);
    if (!s.file.commit())
        return fail(s.file.errorString());
    // A later write() or finish() now reports that the encoder is not open.
    m_state.reset();
    return true;
}

// Puts `samples` silent samples per channel, counted at the codec's rate, into the FIFO. The
// planes vector has one pointer per channel; a packed format uses only the first.
bool AudioFileEncoder::writeSilence(int samples)
{
    State& s = *m_state;
    std::vector<uint8_t*> planes(size_t(s.channels));
    if (av_samples_alloc(planes.data(), nullptr, s.channels, samples, s.codec->sample_fmt, 0) < 0)
        return fail(QStringLiteral("out of memory"));
    av_samples_set_silence(planes.data(), 0, samples, s.channels, s.codec->sample_fmt);
    const int written = av_audio_fifo_write(s.fifo, reinterpret_cast<void**>(planes.data()), samples);
    // All planes share one allocation, so freeing the first frees them all.
    av_freep(&planes[0]);
    return written == samples || fail(QStringLiteral("out of memory"));
}

// Sends whole frames while the FIFO has them. With a frame size of 1152, 4096 samples give three
// frames and leave 640 behind. Flushing sends that rest as the last frame, or nothing when the
// samples came out even.
bool AudioFileEncoder::encodeFromFifo(bool flushing)
{
    State& s = *m_state;
    while (av_audio_fifo_size(s.fifo) >= s.frameSize) {
        if (!sendFrame(false))
            return false;
    }
    if (flushing && av_audio_fifo_size(s.fifo) > 0)
        return sendFrame(true);
    return true;
}

bool AudioFileEncoder::sendFrame(bool last)
{
    State& s = *m_state;
    const int available = std::min(av_audio_fifo_size(s.fifo), s.frameSize);
    // A codec with fixed frames gets its last frame padded with silence.
    const int samples = (last && !s.smallLastFrame) ? s.frameSize : available;

    // The codec may still hold a reference to the previous frame's samples, so each frame gets a
    // new buffer instead of overwriting the old one.
    av_frame_unref(s.frame);
    s.frame->nb_samples = samples;
    s.frame->format = s.codec->sample_fmt;
    s.frame->sample_rate = s.codec->sample_rate;
    int ret = av_channel_layout_copy(&s.frame->ch_layout, &s.codec->ch_layout);
    if (ret >= 0)
        ret = av_frame_get_buffer(s.frame, 0);
    if (ret < 0)
        return fail(QStringLiteral("out of memory"), ret);
    // The whole frame is silenced first and the read below then overwrites its front. With 640
    // samples left of a 1152 frame, the last 512 stay silent.
    if (samples > available) {
        ret = av_samples_set_silence(s.frame->extended_data, 0, samples, s.channels, s.codec->sample_fmt);
        if (ret < 0)
            return fail(QStringLiteral("sample buffer"), ret);
    }
    if (av_audio_fifo_read(s.fifo, reinterpret_cast<void**>(s.frame->extended_data), available) < available)
        return fail(QStringLiteral("sample buffer"));
    s.frame->pts = s.nextPts;
    s.nextPts += samples;

    ret = avcodec_send_frame(s.codec, s.frame);
    if (ret < 0)
        return fail(QStringLiteral("encoding"), ret);
    // Taking out all packets after every frame keeps the codec ready for the next
    // avcodec_send_frame().
    return drainPackets();
}

// One frame can yield no packet, one or several. "Needs more input" and "end of stream" are both
// the normal way out, the second after finish() has flushed the codec.
bool AudioFileEncoder::drainPackets()
{
    State& s = *m_state;
    for (;;) {
        int ret = avcodec_receive_packet(s.codec, s.packet);
        if (ret == AVERROR(EAGAIN) || ret == AVERROR_EOF)
            return true;
        if (ret < 0)
            return fail(QStringLiteral("encoding"), ret);
        // The muxer may have chosen another time base while writing the header. In units of 1/1000
        // s, 44100 ticks of a 44.1 kHz codec become 1000.
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        // Takes over the packet's data and leaves the packet blank, ready for the next round.
        ret = av_interleaved_write_frame(s.format, s.packet);
        if (ret < 0)
            return fail(QStringLiteral("write error"), ret);
    }
}

// The chain stops at the first step that fails, and the local encoder then discards its temporary
// file as it goes out of scope. `error` is written only on failure.
bool AudioFileEncoder::encodeFile(const QString& path, const float* interleaved, qint64 frames, int sampleRate,
                                  const Options& options, QString* error)
{
    AudioFileEncoder encoder;
    const bool ok = encoder.open(path, sampleRate, options) && encoder.write(interleaved, frames) && encoder.finish();
    if (!ok && error)
        *error = encoder.errorString();
    return ok;
}
