/*
 * Proves at start-up that the audio libraries really work and turns the findings into a message
 * for the caller to show. The probes decode a small generated WAV, push a tone through the
 * stretcher, count SDL's audio drivers and compare library versions; their flags travel in a Parts
 * value to partsMessage, which decides the text and the action. Nothing is kept between calls.
 * deviceMessage stands apart because its answer is known only once an engine has tried to open its
 * output.
 */
#include "audio/enginecheck.h"

#include "audio/ffmpegsource.h"

#include <QFileInfo>

#include <SDL.h>
#include <cmath>
#include <dlfcn.h>
#include <soundtouch/SoundTouch.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A 10 ms 16-bit stereo WAV of a 1 kHz tone, built in memory.
QByteArray tinyWav()
{
    // 441 frames at 44100 Hz are 10 ms. At 4 bytes per stereo frame the data chunk holds 1764
    // bytes, and the RIFF size is 36 + 1764 = 1800: the file less its first 8 bytes.
    constexpr int Frames = 441;
    QByteArray data;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine.
    auto put32 = [&data](quint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&data](quint16 v) {
        data.append(static_cast<char>(v & 0xFF));
        data.append(static_cast<char>(v >> 8));
    };
    data.append("RIFF");
    put32(36 + Frames * 4);
    data.append("WAVEfmt ");
    put32(16);
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    data.append("data");
    put32(Frames * 4);
    for (int i = 0; i < Frames; ++i) {
        const auto v = static_cast<qint16>(8000.0 * std::sin(2.0 * M_PI * 1000.0 * i / 44100.0));
        put16(static_cast<quint16>(v));
        put16(static_cast<quint16>(v));
    }
    return data;
}

bool decoderWorks()
{
    for (const AVCodecID id : {AV_CODEC_ID_MP3, AV_CODEC_ID_AAC, AV_CODEC_ID_WMAV2, AV_CODEC_ID_VORBIS,
                               AV_CODEC_ID_OPUS, AV_CODEC_ID_FLAC, AV_CODEC_ID_PCM_S16LE}) {
        // Looks up each decoder by its id only; the read further down is what shows that decoding
        // itself works.
        if (!avcodec_find_decoder(id))
            return false;
    }
    auto source = FfmpegSource::openMemory(tinyWav(), FfmpegSource::Probe::Any);
    if (!source)
        return false;
    // The request is larger than the clip, so the read runs into the end of the stream. It must
    // return exactly 441 frames: an error or a lost frame counts as a decoder that does not work.
    std::vector<float> buffer(1024 * 2);
    return source->read(buffer.data(), 1024) == 441;
}

bool stretcherWorks()
{
    soundtouch::SoundTouch st;
    st.setSampleRate(44100);
    st.setChannels(2);
    st.setTempo(1.3);
    std::vector<float> tone(8192 * 2);
    // The samples are interleaved, so i / 2 gives left and right of one frame the same value.
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i / 2) / 44100.0));
    st.putSamples(tone.data(), 8192);
    return st.numSamples() > 0;
}

} // namespace

EngineCheck::Parts EngineCheck::probeParts()
{
    Parts parts;
    parts.decoder = decoderWorks();
    parts.stretcher = stretcherWorks();
    // Counts the drivers SDL was built with; no device is opened here, which is left to the engine
    // and deviceMessage.
    parts.output = SDL_GetNumAudioDrivers() > 0;
    // Compares the major versions of the headers at build time with those of the libraries loaded
    // now.
    const bool same = AV_VERSION_MAJOR(avformat_version()) == LIBAVFORMAT_VERSION_MAJOR &&
                      AV_VERSION_MAJOR(avcodec_version()) == LIBAVCODEC_VERSION_MAJOR &&
                      AV_VERSION_MAJOR(swresample_version()) == LIBSWRESAMPLE_VERSION_MAJOR;
    parts.versionsMatch = same;
    parts.builtVersion = QStringLiteral("FFmpeg %1").arg(LIBAVFORMAT_VERSION_MAJOR);
    return parts;
}

QString EngineCheck::librariesDirectory()
{
    // Asks the dynamic linker which loaded object contains the address of an avcodec function, and
    // takes that object's directory; an empty string when it cannot tell.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&avcodec_version), &info) != 0 && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

EngineCheck::Result EngineCheck::partsMessage(const Parts& parts, const QString& directory)
{
    Result result;
    QString missing;
    if (!parts.decoder)
        missing += QStringLiteral("FFMPEG not found") + CrLf;
    if (!parts.stretcher)
        missing += QStringLiteral("SOUNDTOUCH not found") + CrLf;
    if (!parts.output)
        missing += QStringLiteral("SDL2 not found") + CrLf;
    // Missing parts come before a version mismatch: this branch returns, so the text never mixes
    // the two cases.
    if (!missing.isEmpty()) {
        result.action = Action::EndProcess;
        result.text = missing +
                      QStringLiteral("Make sure you have the audio libraries (FFmpeg, SoundTouch, SDL2) from the "
                                     "original distribution installed.  THEN restart") +
                      CrLf + CrLf + QStringLiteral("Directory we looked for them: ") + directory;
        return result;
    }
    if (!parts.versionsMatch) {
        result.action = Action::CloseWithoutSavingSettings;
        result.title = QStringLiteral("Error");
        result.text = parts.builtVersion + QStringLiteral(" was not found.") + CrLf + CrLf +
                      QStringLiteral("Must get newer audio libraries from recent distribution of the Quorva Player");
    }
    return result;
}

EngineCheck::Result EngineCheck::checkParts()
{
    return partsMessage(probeParts(), librariesDirectory());
}

EngineCheck::Result EngineCheck::deviceMessage(bool opened)
{
    Result result;
    if (opened)
        return result;
    result.action = Action::EndProcess;
    result.title = QStringLiteral("Error");
    result.text = QStringLiteral("Wasn't able to initialize playback device.  QuorvaPlayer will now shut down.") +
                  CrLf + CrLf +
                  QStringLiteral("If QuorvaPlayer had previously crashed, Bass player routines weren't stopped "
                                 "normally; just restarting Player will fix it.");
    return result;
}
