/*
 * Reads audio files or in-memory bytes through FFmpeg and delivers interleaved float stereo at one
 * fixed rate. Bytes come through an Input object, are demuxed and decoded in decodeMore, pass the
 * resampler into a pending buffer, and are copied out by read. All of this shares one State, so
 * reading, seeking and measuring move the same stream position and must not overlap. A seek lands
 * at or before its target, and read then drops frames up to it. When the header's length is not
 * reliable, a separate measurer opens the same input again and finds the length in small steps.
 */
#include "audio/ffmpegsource.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace {

// The demuxers a music file may need. Video, playlist and network formats are
// left out: they can open other files or URLs, and no dance is stored in them.
constexpr const char* AudioDemuxers =
    "mp3,mov,mp4,m4a,3gp,3g2,mj2,asf,asf_o,ogg,flac,wav,w64,aiff,aac,ac3,eac3,matroska,webm,ape,wv,mpc,mpc8,"
    "tta,wsaud,caf,au,dts,dtshd,truehd,mlp,amr,libopenmpt,mov,xwma,voc";

constexpr int IoBufferSize = 32 * 1024;
// One tick is one output frame, so rescaling a timestamp to this base yields a frame index
// directly.
constexpr AVRational OutputTimeBase{1, AudioSource::SampleRate};

// Where the bytes come from: a file opened by us, or a copy in memory.
class Input {
public:
    virtual ~Input() = default;
    // Returns the number of bytes read or a negative FFmpeg error. The end must be reported as
    // AVERROR_EOF, not as 0.
    virtual int read(uint8_t* buffer, int size) = 0;
    // Returns the new absolute position, or the total size for AVSEEK_SIZE, which must leave the
    // position alone.
    virtual int64_t seek(int64_t offset, int whence) = 0;
};

class FileInput final : public Input {
public:
    explicit FileInput(const QString& path)
        : m_file(path)
    {
    }
    // Unbuffered because FFmpeg's I/O context already reads ahead through a buffer of its own.
    bool open() { return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    int read(uint8_t* buffer, int size) override
    {
        const qint64 n = m_file.read(reinterpret_cast<char*>(buffer), size);
        if (n < 0)
            return AVERROR(EIO);
        return n == 0 ? AVERROR_EOF : static_cast<int>(n);
    }
    int64_t seek(int64_t offset, int whence) override
    {
        // AVSEEK_FORCE is a flag that may be combined with the mode; left in, it would keep the
        // mode from matching a case.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return m_file.size();
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += m_file.pos();
            break;
        case SEEK_END:
            offset += m_file.size();
            break;
        default:
            return AVERROR(EINVAL);
        }
        if (offset < 0 || !m_file.seek(offset))
            return AVERROR(EIO);
        return offset;
    }

private:
    QFile m_file;
};

class MemoryInput final : public Input {
public:
    // Keeping a QByteArray of its own holds the bytes alive for as long as FFmpeg may read them.
    explicit MemoryInput(const QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    int read(uint8_t* buffer, int size) override
    {
        const qint64 left = m_bytes.size() - m_pos;
        if (left <= 0)
            return AVERROR_EOF;
        // Clamps to what is left: with 100 bytes remaining and 32768 asked for, 100 are copied,
        // and the next call reports the end.
        const int n = static_cast<int>(std::min<qint64>(left, size));
        std::memcpy(buffer, m_bytes.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    int64_t seek(int64_t offset, int whence) override
    {
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return m_bytes.size();
        case SEEK_SET:
            break;
        case SEEK_CUR:
            offset += m_pos;
            break;
        case SEEK_END:
            offset += m_bytes.size();
            break;
        default:
            return AVERROR(EINVAL);
        }
        // An offset equal to the size is allowed; the next read then reports the end.
        if (offset < 0 || offset > m_bytes.size())
            return AVERROR(EINVAL);
        m_pos = offset;
        return offset;
    }

private:
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

int readInput(void* opaque, uint8_t* buffer, int size)
{
    // The opaque pointer must have been passed as an Input*, as openStreams does; a pointer of a
    // derived type would not be certain to survive the trip through void*.
    return static_cast<Input*>(opaque)->read(buffer, size);
}

int64_t seekInput(void* opaque, int64_t offset, int whence)
{
    return static_cast<Input*>(opaque)->seek(offset, whence);
}

// A container that names another file (a reference movie, a playlist) gets nothing.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

QString averrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

// Everything one open stream owns. Opening may stop at any step, so pointers start null and the
// destructor has to cope with a half-built state.
struct FfmpegSource::State {
    std::unique_ptr<Input> input;
    QString name; // for FFmpeg's extension hints only
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    AVRational timeBase{1, 1};
    // The stream's first timestamp; it is subtracted from timestamps so that output frame 0 is the
    // start of the audio.
    int64_t startPts = 0;

    // The input format the resampler was built for, compared with each decoded frame to see
    // whether it still fits.
    int swrRate = 0;
    int swrFormat = -1;
    AVChannelLayout swrLayout{};

    std::vector<float> pending;        // converted frames not yet read
    std::vector<float> measureScratch; // where measureStep() decodes to
    // Both counters are in stereo frames, not floats: index pending with them times Channels.
    qint64 pendingFrames = 0;
    qint64 pendingPos = 0;
    qint64 chunkFrame = 0;    // output frame index of pending[0]
    bool resyncOnPts = false; // after a seek: take the next frame's position from its timestamp
    bool inputEnded = false;
    bool decoderDrained = false;
    bool swrFlushed = false;

    ~State()
    {
        // The format context is closed before the I/O context it reads through. The Input goes
        // last, as a member destroyed after this body, so the callbacks still have a valid object
        // while FFmpeg closes.
        av_channel_layout_uninit(&swrLayout);
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&swr);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        // With custom I/O, closing the format leaves this context to us. The buffer is freed
        // through io->buffer because FFmpeg may have replaced the one first allocated.
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

FfmpegSource::FfmpegSource(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

FfmpegSource::~FfmpegSource() = default;

std::unique_ptr<FfmpegSource> FfmpegSource::openFile(const QString& path, Probe probe, QString* error)
{
    // A "?" stands for a character the file name's code page could not hold:
    // such a name never names the real file.
    const QFileInfo info(path);
    if (path.isEmpty() || path.contains(QLatin1Char('?')) || !info.isFile()) {
        if (error)
            *error = QStringLiteral("not a file");
        return nullptr;
    }
    auto input = std::make_unique<FileInput>(path);
    if (!input->open()) {
        if (error)
            *error = QStringLiteral("cannot open");
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->input = std::move(input);
    state->name = info.fileName();
    auto source = open(std::move(state), probe, error);
    if (source) {
        // Remembered so that lengthMeasurer can open the same file again in the same way.
        source->m_path = path;
        source->m_probe = probe;
    }
    return source;
}

std::unique_ptr<FfmpegSource> FfmpegSource::openMemory(const QByteArray& bytes, Probe probe, QString* error)
{
    auto state = std::make_unique<State>();
    state->input = std::make_unique<MemoryInput>(bytes);
    auto source = open(std::move(state), probe, error);
    if (source) {
        // An empty m_path together with these bytes tells the measurer to reopen from memory.
        source->m_bytes = bytes;
        source->m_probe = probe;
    }
    return source;
}

std::unique_ptr<FfmpegSource> FfmpegSource::open(std::unique_ptr<State> state, Probe probe, QString* error)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); }); // failures are reported by our results
    // The source owns the state from here on, so a failed openStreams releases whatever it had
    // built when the source is destroyed.
    std::unique_ptr<FfmpegSource> source(new FfmpegSource(std::move(state)));
    if (!source->openStreams(probe, error))
        return nullptr;
    return source;
}

bool FfmpegSource::openStreams(Probe probe, QString* error)
{
    // Builds the chain in the order FFmpeg needs: I/O context, container, stream choice, decoder,
    // then the reusable packet and frame. Each failure just returns, since State frees what
    // exists.
    State& s = *m_state;
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Must come from av_malloc, because FFmpeg may reallocate or free it. The I/O context owns it
    // only once that has been created, hence the av_free if creation fails.
    auto* buffer = static_cast<unsigned char*>(av_malloc(IoBufferSize));
    if (!buffer)
        return fail(QStringLiteral("out of memory"));
    s.io = avio_alloc_context(buffer, IoBufferSize, 0, s.input.get(), readInput, nullptr, seekInput);
    if (!s.io) {
        av_free(buffer);
        return fail(QStringLiteral("out of memory"));
    }
    s.format = avformat_alloc_context();
    if (!s.format)
        return fail(QStringLiteral("out of memory"));
    // The I/O context and the limits below have to be in place before avformat_open_input, which
    // already reads from the input while probing.
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    s.format->io_open = refuseNestedOpen;
    // The format context frees its whitelist strings itself, so it needs allocated copies rather
    // than literals.
    s.format->format_whitelist = av_strdup(AudioDemuxers);
    s.format->protocol_whitelist = av_strdup("none");

    const AVInputFormat* forced = nullptr;
    // A module probe forces the one demuxer; otherwise FFmpeg picks from the whitelist by content
    // and name.
    if (probe == Probe::Module) {
        forced = av_find_input_format("libopenmpt");
        if (!forced)
            return fail(QStringLiteral("no module reader"));
    }
    const QByteArray name = s.name.toUtf8();
    int rc = avformat_open_input(&s.format, name.constData(), forced, nullptr);
    if (rc < 0) {
        s.format = nullptr; // freed by avformat_open_input
        return fail(averrorText(rc));
    }
    rc = avformat_find_stream_info(s.format, nullptr);
    if (rc < 0)
        return fail(averrorText(rc));
    const AVCodec* decoder = nullptr;
    s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (s.stream < 0 || !decoder)
        return fail(QStringLiteral("no audio stream"));
    AVStream* st = s.format->streams[s.stream];
    // Tells the demuxer to drop packets of the other streams, such as cover art. The read loops
    // still compare the stream index.
    for (unsigned i = 0; i < s.format->nb_streams; ++i) {
        if (static_cast<int>(i) != s.stream)
            s.format->streams[i]->discard = AVDISCARD_ALL;
    }
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec)
        return fail(QStringLiteral("out of memory"));
    rc = avcodec_parameters_to_context(s.codec, st->codecpar);
    if (rc < 0)
        return fail(averrorText(rc));
    s.codec->thread_count = 1;
    // The decoder needs the packets' time base to correct timestamps when it trims samples at the
    // start.
    s.codec->pkt_timebase = st->time_base;
    rc = avcodec_open2(s.codec, decoder, nullptr);
    if (rc < 0)
        return fail(averrorText(rc));
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    if (!s.packet || !s.frame)
        return fail(QStringLiteral("out of memory"));
    s.timeBase = st->time_base;
    s.startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;

    // The container's own length; a bitrate estimate is not taken as exact.
    const bool estimated = s.format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
    // The chosen stream's own duration is preferred; the container's, in FFmpeg's global time
    // base, may also cover other streams. With neither, the length stays unknown.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0) {
        m_lengthFrames = av_rescale_q(st->duration, st->time_base, OutputTimeBase);
    } else if (s.format->duration != AV_NOPTS_VALUE && s.format->duration > 0) {
        m_lengthFrames = av_rescale_q(s.format->duration, AV_TIME_BASE_Q, OutputTimeBase);
    }
    m_lengthExact = m_lengthFrames >= 0 && !estimated;
    // MP3 headers count the encoder's padding that the decoder trims, and ASF
    // headers of WMA are off by tens of milliseconds: measure those always.
    switch (st->codecpar->codec_id) {
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_MP2:
        m_lengthExact = false;
        break;
    case AV_CODEC_ID_WMAV1:
    case AV_CODEC_ID_WMAV2:
    case AV_CODEC_ID_WMAPRO:
    case AV_CODEC_ID_WMAVOICE:
    case AV_CODEC_ID_WMALOSSLESS:
        m_lengthExact = false;
        m_measureByDecoding = true;
        break;
    default:
        break;
    }
    return true;
}

qint64 FfmpegSource::measureLength(bool decodeIfNeeded)
{
    // Runs measureStep to the end on this very stream. It counts from the current position, so it
    // belongs right after opening, and it rewinds when done. If measuring fails, the previous
    // length stays.
    if (!m_state->format)
        return -1;
    const bool decoding = m_measureByDecoding;
    // With decodeIfNeeded false, even codecs that need decoding are measured by packets for this
    // one call. The flag is restored below, so a later measurer still knows to decode.
    m_measureByDecoding = decoding && decodeIfNeeded;
    m_measureTotal = 0;
    m_measureSkipped = 0;
    LengthMeasurer::Step step = LengthMeasurer::Step::More;
    while (step == LengthMeasurer::Step::More)
        step = measureStep();
    if (step == LengthMeasurer::Step::Done && decoding && !m_measureByDecoding)
        m_lengthExact = false; // the packets of these codecs only come close
    m_measureByDecoding = decoding;
    // Back to the start for playing.
    seekFrame(0);
    return m_lengthFrames;
}

LengthMeasurer::Step FfmpegSource::measureStep()
{
    using Step = LengthMeasurer::Step;
    // Does a limited piece of work and returns More until the end is reached, so a caller can stop
    // between steps. The running totals live in members and carry over from one call to the next.
    State& s = *m_state;
    if (!s.format)
        return Step::Failed;
    if (m_measureByDecoding) {
        // Packet durations do not add up to what these decoders deliver: count it.
        constexpr int ReadFrames = 4096;
        constexpr int ReadsPerStep = 32; // about 3 s of audio
        if (s.measureScratch.empty())
            s.measureScratch.resize(static_cast<size_t>(ReadFrames) * Channels);
        for (int i = 0; i < ReadsPerStep; ++i) {
            const int n = read(s.measureScratch.data(), ReadFrames);
            if (n > 0) {
                m_measureTotal += n;
                continue;
            }
            // Reaching the end without a single frame is a failure, not a length of zero.
            if (n < 0 || m_measureTotal == 0)
                return Step::Failed;
            m_lengthFrames = m_measureTotal;
            m_lengthExact = true;
            return Step::Done;
        }
        return Step::More;
    }
    // Packet durations, less the samples the decoder is told to skip at the
    // start or discard at the end: what decoding will deliver.
    constexpr int PacketsPerStep = 256; // about 7 s of MP3
    for (int i = 0; i < PacketsPerStep; ++i) {
        const int rc = av_read_frame(s.format, s.packet);
        if (rc == AVERROR_EOF)
            break;
        if (rc < 0)
            return Step::Failed;
        if (s.packet->stream_index == s.stream) {
            // One packet without a duration makes the whole sum meaningless, so packet measuring
            // gives up.
            if (s.packet->duration <= 0) {
                av_packet_unref(s.packet);
                return Step::Failed;
            }
            m_measureTotal += s.packet->duration;
            size_t size = 0;
            // The first 4 bytes count samples to skip at the start, the next 4 those to discard at
            // the end. They are copied out with memcpy because the side data is plain bytes.
            const uint8_t* side = av_packet_get_side_data(s.packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
            if (side && size >= 8) {
                uint32_t skipStart = 0;
                uint32_t discardEnd = 0;
                std::memcpy(&skipStart, side, 4);
                std::memcpy(&discardEnd, side + 4, 4);
                m_measureSkipped += static_cast<qint64>(skipStart) + static_cast<qint64>(discardEnd);
            }
        }
        av_packet_unref(s.packet);
        // Leaving here on the last round means that the code after the loop is reached only
        // through the end-of-file break.
        if (i + 1 == PacketsPerStep)
            return Step::More;
    }
    if (m_measureTotal <= 0)
        return Step::Failed;
    // Skip counts are in samples of the codec's rate; durations in the stream's time base.
    const int rate = s.codec->sample_rate > 0 ? s.codec->sample_rate : AudioSource::SampleRate;
    // Example: a total of 10000 in a 1/1000 time base at 48000 Hz is 480000 samples; less 1000
    // skipped, 479000 remain. At an output rate of 44100 that gives 440081 frames.
    const int64_t samples = av_rescale_q(m_measureTotal, s.timeBase, AVRational{1, rate}) - m_measureSkipped;
    m_lengthFrames = std::max<int64_t>(0, av_rescale(samples, AudioSource::SampleRate, rate));
    m_lengthExact = true;
    return Step::Done;
}

namespace {

// Opens the input again on the thread that measures, so the loader thread
// that opened it neither reads nor decodes the whole stream.
class FfmpegLengthMeasurer final : public LengthMeasurer {
public:
    FfmpegLengthMeasurer(const QString& path, const QByteArray& bytes, FfmpegSource::Probe probe)
        : m_path(path)
        , m_bytes(bytes)
        , m_probe(probe)
    {
    }
    // The first call only opens the input and returns More; later calls each run one measureStep
    // on the private source.
    Step step() override
    {
        if (!m_source) {
            m_source =
                m_path.isEmpty() ? FfmpegSource::openMemory(m_bytes, m_probe) : FfmpegSource::openFile(m_path, m_probe);
            return m_source ? Step::More : Step::Failed;
        }
        return m_source->measureStep();
    }
    // Before a step has returned Done this is only the header's figure, or -1 while nothing is
    // open.
    qint64 lengthFrames() const override { return m_source ? m_source->lengthFrames() : -1; }

private:
    QString m_path;
    QByteArray m_bytes;
    FfmpegSource::Probe m_probe;
    std::unique_ptr<FfmpegSource> m_source;
};

} // namespace

std::unique_ptr<LengthMeasurer> FfmpegSource::lengthMeasurer() const
{
    // Null means there is nothing to measure. Otherwise the measurer gets copies of path, bytes
    // and probe, and shares no decoding state with this source.
    if (m_lengthExact || !m_state->format)
        return nullptr;
    return std::make_unique<FfmpegLengthMeasurer>(m_path, m_bytes, m_probe);
}

void FfmpegSource::resetDecoding()
{
    // Forgets all audio from before a seek. Samples held back in the decoder or the resampler
    // would otherwise come out ahead of the new position. Freeing the resampler makes
    // configureResampler build a new one, and clearing the end flags lets a finished stream play
    // again.
    State& s = *m_state;
    avcodec_flush_buffers(s.codec);
    swr_free(&s.swr);
    s.swrRate = 0;
    s.swrFormat = -1;
    av_channel_layout_uninit(&s.swrLayout);
    s.pendingFrames = 0;
    s.pendingPos = 0;
    s.inputEnded = false;
    s.decoderDrained = false;
    s.swrFlushed = false;
}

bool FfmpegSource::seekFrame(qint64 frame)
{
    State& s = *m_state;
    if (frame < 0)
        frame = 0;
    // Example: frame 88200 at an output rate of 44100 is 2 s; with a 1/1000 time base and a start
    // of 25, the target is 2025. The backward flag asks for a point at or before it, since read
    // can drop frames but cannot add missing ones.
    const int64_t target = s.startPts + av_rescale_q(frame, OutputTimeBase, s.timeBase);
    int rc = av_seek_frame(s.format, s.stream, target, AVSEEK_FLAG_BACKWARD);
    // If the target cannot be reached, try the start of the stream; read then drops everything up
    // to the wanted frame.
    if (rc < 0)
        rc = av_seek_frame(s.format, s.stream, s.startPts, AVSEEK_FLAG_BACKWARD);
    if (rc < 0) {
        // Some inputs cannot seek at all: start over from the first byte.
        rc = avformat_seek_file(s.format, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE);
    }
    // The reset happens even when every seek failed, so a false result still leaves the old
    // buffered audio gone.
    resetDecoding();
    m_framesAtEnd = -1;
    s.chunkFrame = 0;
    s.resyncOnPts = true;
    m_dropUntil = frame;
    m_nextFrame = frame;
    return rc >= 0;
}

bool FfmpegSource::configureResampler(const void* framePtr)
{
    State& s = *m_state;
    const auto* f = static_cast<const AVFrame*>(framePtr);
    AVChannelLayout layout{};
    if (f->ch_layout.nb_channels <= 0)
        return false;
    // A frame may give only a channel count; the resampler needs a real layout, so the usual one
    // for that count is assumed.
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout, f->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&layout, &f->ch_layout) < 0)
        return false;
    // The common case: the frame has the same rate, sample format and layout as the last one, so
    // the resampler and the samples it holds back are kept.
    if (s.swr && s.swrRate == f->sample_rate && s.swrFormat == f->format &&
        av_channel_layout_compare(&layout, &s.swrLayout) == 0) {
        av_channel_layout_uninit(&layout);
        return true;
    }
    swr_free(&s.swr);
    av_channel_layout_uninit(&s.swrLayout);
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int rc = swr_alloc_set_opts2(&s.swr, &stereo, AV_SAMPLE_FMT_FLT, AudioSource::SampleRate, &layout,
                                 static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
    if (rc >= 0 && layout.nb_channels == 1) {
        // A mono recording goes to both speakers at its own level; the
        // default mix would take the centre 3 dB down.
        const double bothAtFull[2] = {1.0, 1.0};
        // The matrix has two output rows and one input column, hence a stride of 1. It must be set
        // before swr_init, which fixes the mix.
        rc = swr_set_matrix(s.swr, bothAtFull, 1);
    }
    if (rc >= 0)
        rc = swr_init(s.swr);
    if (rc < 0) {
        swr_free(&s.swr);
        av_channel_layout_uninit(&layout);
        return false;
    }
    s.swrRate = f->sample_rate;
    s.swrFormat = f->format;
    // Ownership of the layout moves to the state with this plain assignment, so it must not be
    // released here as on the other paths.
    s.swrLayout = layout;
    return true;
}

// Decodes until some converted frames are pending. Returns their number, 0 at
// the end of the stream, negative when decoding cannot go on.
int FfmpegSource::decodeMore()
{
    State& s = *m_state;
    // Counts bad frames and packets within this call. The limit ends the loop on a stream that
    // yields nothing but errors.
    int failures = 0;
    while (true) {
        if (failures > 1000)
            return -1;
        // A drained decoder is not asked again; going straight to the end branch lets repeated
        // calls keep returning 0.
        int rc = s.decoderDrained ? AVERROR_EOF : avcodec_receive_frame(s.codec, s.frame);
        if (rc == 0) {
            AVFrame* f = s.frame;
            if (f->sample_rate <= 0 || f->nb_samples <= 0 || f->sample_rate > 1'000'000 || !configureResampler(f)) {
                av_frame_unref(f);
                ++failures;
                continue;
            }
            // The demuxer may land well before the target, so the first frame after a seek tells
            // where the audio really is. From then on read advances chunkFrame by counting, not by
            // timestamps.
            if (s.resyncOnPts) {
                s.resyncOnPts = false;
                if (f->best_effort_timestamp != AV_NOPTS_VALUE)
                    s.chunkFrame = av_rescale_q(f->best_effort_timestamp - s.startPts, s.timeBase, OutputTimeBase);
                else
                    s.chunkFrame = m_dropUntil;
            }
            // An upper bound that includes samples the resampler still holds; the true count comes
            // from swr_convert.
            const int capacity = swr_get_out_samples(s.swr, f->nb_samples);
            if (capacity <= 0) {
                av_frame_unref(f);
                continue;
            }
            s.pending.resize(static_cast<size_t>(capacity) * Channels);
            uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(s.pending.data())};
            const int n =
                swr_convert(s.swr, outPlanes, capacity, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
            av_frame_unref(f);
            if (n < 0) {
                ++failures;
                continue;
            }
            s.pendingFrames = n;
            s.pendingPos = 0;
            // Zero is not the end here: the resampler may keep a short input to itself, and
            // returning 0 would stop playback.
            if (n > 0)
                return n;
            continue;
        }
        if (rc == AVERROR(EAGAIN)) {
            if (s.inputEnded) {
                // The decoder asks for more after the end was sent: nothing more will come.
                s.decoderDrained = true;
                continue;
            }
            rc = av_read_frame(s.format, s.packet);
            if (rc < 0) {
                // Any read error ends the input, not just the end of the file. The null packet
                // then makes the decoder give out the frames it still holds.
                s.inputEnded = true;
                avcodec_send_packet(s.codec, nullptr);
                continue;
            }
            if (s.packet->stream_index == s.stream) {
                rc = avcodec_send_packet(s.codec, s.packet);
                if (rc < 0 && rc != AVERROR(EAGAIN))
                    ++failures; // a damaged packet is skipped, as players do
            }
            av_packet_unref(s.packet);
            continue;
        }
        if (rc == AVERROR_EOF) {
            s.decoderDrained = true;
            // Converting with no input brings out the tail still inside the resampler. This is
            // done once; the next call falls through to 0.
            if (!s.swrFlushed && s.swr) {
                s.swrFlushed = true;
                const int capacity = swr_get_out_samples(s.swr, 0);
                if (capacity > 0) {
                    s.pending.resize(static_cast<size_t>(capacity) * Channels);
                    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(s.pending.data())};
                    const int n = swr_convert(s.swr, outPlanes, capacity, nullptr, 0);
                    if (n > 0) {
                        s.pendingFrames = n;
                        s.pendingPos = 0;
                        return n;
                    }
                }
            }
            return 0;
        }
        // Any other decoding error: skip to the next packet.
        ++failures;
        // After the end was sent there is no next packet to skip to, so an error there finishes
        // the stream.
        if (s.inputEnded)
            s.decoderDrained = true;
        else if (av_read_frame(s.format, s.packet) >= 0) {
            if (s.packet->stream_index == s.stream)
                avcodec_send_packet(s.codec, s.packet);
            av_packet_unref(s.packet);
        } else {
            s.inputEnded = true;
            avcodec_send_packet(s.codec, nullptr);
        }
    }
}

int FfmpegSource::read(float* out, int maxFrames)
{
    // Fills the buffer across as many decoded chunks as it takes, so a short count means the end
    // or an error. -1 is returned only when nothing was copied; otherwise the frames already
    // gathered are delivered first.
    State& s = *m_state;
    int done = 0;
    while (done < maxFrames) {
        if (s.pendingPos >= s.pendingFrames) {
            const int n = decodeMore();
            if (n == 0)
                break;
            if (n < 0) {
                if (done > 0)
                    break;
                return -1;
            }
        }
        // Frames before a seek target are dropped.
        const qint64 chunkStart = s.chunkFrame + s.pendingPos;
        // Example: the target is 88200 and a chunk of 1152 frames starts at 87000. All 1152 are
        // dropped, the next chunk starts at 88152, and 48 of its frames go before copying begins.
        if (m_dropUntil > chunkStart) {
            const qint64 drop = std::min(m_dropUntil - chunkStart, s.pendingFrames - s.pendingPos);
            s.pendingPos += drop;
            if (s.pendingPos >= s.pendingFrames) {
                s.chunkFrame += s.pendingFrames;
                continue;
            }
        }
        const qint64 n = std::min<qint64>(maxFrames - done, s.pendingFrames - s.pendingPos);
        std::memcpy(out + static_cast<qint64>(done) * Channels, s.pending.data() + s.pendingPos * Channels,
                    static_cast<size_t>(n) * Channels * sizeof(float));
        s.pendingPos += n;
        done += static_cast<int>(n);
        // A used-up chunk moves chunkFrame on to where the next one starts, which keeps positions
        // right without timestamps.
        if (s.pendingPos >= s.pendingFrames)
            s.chunkFrame += s.pendingFrames;
    }
    m_nextFrame += done;
    if (done == 0)
        m_framesAtEnd = m_nextFrame;
    return done;
}
