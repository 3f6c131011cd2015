/*
 * Round-trip tests of AudioFileEncoder: generated sound is encoded into a file in a temporary
 * folder, decoded again and compared with what went in. The format table is judged by length and
 * by the strength of a tone, which lossy codecs keep too, while the lossless formats are compared
 * sample by sample. Other tests look at the folder itself: what becomes of an older file of the
 * same name, and that a refused request leaves nothing behind. Where a test drives the encoder
 * itself, the order is open(), any number of write() calls, then finish(); until finish() succeeds
 * the old file stays as it was.
 */
#include "audio/audiofileencoder.h"
#include "support/audiofixtures.h"
#include "support/tempprogramdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using AudioFixtures::decodeFile;
using Options = AudioFileEncoder::Options;

// One row of the format table. A row may leave out extraSeconds; it is then 0, which selects the
// two-sided 50 ms length check instead of the one-sided check for untagged MP3s.
struct FormatCase {
    const char* name;
    const char* fileName;
    Options options;
    int expectedRate;
    // An MP3 without the info frame cannot tell its decoder about the encoder's
    // delay and padding, so it plays up to two MP3 frames longer.
    double extraSeconds = 0.0;
};

// An MP3 frame holds 1152 samples per channel, so this is 2304 / 44100, about 0.0522 s. That is
// just over the usual 50 ms tolerance, which is why untagged files need a range of their own.
constexpr double TwoMp3Frames = 2 * 1152 / 44100.0;

Options mp3(AudioFileEncoder::Mp3Mode mode, bool infoTag)
{
    Options o;
    o.mp3Mode = mode;
    o.mp3InfoTag = infoTag;
    return o;
}

Options mono()
{
    Options o;
    o.channels = 1;
    return o;
}

// Float samples are stored without rounding to 16 bits, so the lossless test can ask for an error
// of exactly 0 from this format.
Options wavFloat()
{
    Options o;
    o.wavFloat = true;
    return o;
}

// Every format decodes back to the length written, within 50 ms, with the
// signal still there (a file of silence or of garbage would pass a length check).
TEST(AudioFileEncoder, EveryFormatDecodesToTheLengthWritten)
{
    // Opus works at 48 kHz, so its row expects 48000 where all the others expect 44100. The last
    // row checks that the format is picked from the extension regardless of case.
    const FormatCase cases[] = {
        {"wav", "a.wav", {}, 44100},
        {"wav float", "b.wav", wavFloat(), 44100},
        {"wav mono", "c.wav", mono(), 44100},
        {"mp3 cbr tagged", "a.mp3", mp3(AudioFileEncoder::Mp3Mode::Cbr, true), 44100},
        {"mp3 cbr untagged", "b.mp3", mp3(AudioFileEncoder::Mp3Mode::Cbr, false), 44100, TwoMp3Frames},
        {"mp3 vbr tagged", "c.mp3", mp3(AudioFileEncoder::Mp3Mode::Vbr, true), 44100},
        {"mp3 vbr untagged", "d.mp3", mp3(AudioFileEncoder::Mp3Mode::Vbr, false), 44100, TwoMp3Frames},
        {"ogg vorbis", "a.ogg", {}, 44100},
        {"opus", "a.opus", {}, 48000},
        {"flac", "a.flac", {}, 44100},
        {"m4a aac", "a.m4a", {}, 44100},
        {"wma", "a.wma", {}, 44100},
        {"upper-case extension", "A.FLAC", {}, 44100},
    };
    TempProgramDir dir;
    // At 44100 Hz this makes 101430 frames, a whole multiple of neither 1152 nor 1024. The last
    // block of a codec with such a frame size is therefore only partly filled, which is where a
    // wrong length would show.
    const double seconds = 2.3;
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        // A failed ASSERT ends the whole test, not just this row, so the rows after it are not
        // tried; the trace above names the row that failed.
        ASSERT_TRUE(AudioFixtures::writeSine(path, seconds, 1000.0, c.options));
        const AudioFixtures::Decoded decoded = decodeFile(path);
        ASSERT_TRUE(decoded.ok) << decoded.error.toStdString();
        EXPECT_EQ(decoded.sampleRate, c.expectedRate);
        EXPECT_EQ(decoded.channels, c.options.channels);
        // Without the info frame the file may only be too long, never too short: the decoded
        // length must lie between 2.3 s and about 2.352 s.
        if (c.extraSeconds > 0.0) {
            EXPECT_GE(decoded.seconds(), seconds);
            EXPECT_LE(decoded.seconds(), seconds + c.extraSeconds);
        } else {
            EXPECT_NEAR(decoded.seconds(), seconds, 0.050);
        }
        // Amplitude 0.5 at 1 kHz in the middle and just before the written end
        // (a codec that drops its last frames loses the end of the music).
        const qint64 window = AudioFixtures::framesFor(0.04, decoded.sampleRate);
        // The window of 0.04 s spans 40 whole periods of the 1 kHz tone. The second one runs from
        // 2.25 s to 2.29 s. Its start is counted from the written length and not from the decoded
        // one, because an untagged MP3 may end in padding that would be measured as silence.
        const qint64 starts[] = {decoded.frames() / 2, AudioFixtures::framesFor(seconds - 0.05, decoded.sampleRate)};
        for (qint64 start : starts) {
            EXPECT_NEAR(AudioFixtures::toneAmplitude(decoded.samples, 1000.0, decoded.sampleRate, decoded.channels, 0,
                                                     start, window),
                        0.5, 0.03)
                << "at frame " << start;
        }
    }
}

TEST(AudioFileEncoder, LosslessFormatsKeepTheSamples)
{
    TempProgramDir dir;
    const std::vector<float> written = AudioFixtures::twoTone(300.0, 4100.0, 0.5);
    struct Case {
        const char* fileName;
        Options options;
        float tolerance; // one 16-bit step, or exact for float
    };
    // The 16-bit formats may be off by one step, about 0.00003, because the float input is rounded
    // on its way into the file.
    const Case cases[] = {{"a.wav", {}, 1.0f / 32768}, {"b.wav", wavFloat(), 0.0f}, {"a.flac", {}, 1.0f / 32768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        const QString path = dir.filePath(QString::fromLatin1(c.fileName));
        ASSERT_TRUE(AudioFixtures::writeBuffer(path, written, 44100, c.options));
        const AudioFixtures::Decoded decoded = decodeFile(path);
        ASSERT_TRUE(decoded.ok) << decoded.error.toStdString();
        // The sizes must agree before the loop, which indexes the decoded samples by the written
        // count.
        ASSERT_EQ(decoded.samples.size(), written.size());
        // Only the largest error is kept, so a broken format gives one failure line instead of one
        // for each sample.
        float worst = 0.0f;
        for (size_t i = 0; i < written.size(); ++i)
            worst = std::max(worst, std::abs(decoded.samples[i] - written[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

// Cutting the input into pieces must not lose, repeat or shift a frame: the file has to hold the
// same samples as the whole buffer.
TEST(AudioFileEncoder, WritesInSeveralCallsAsInOne)
{
    TempProgramDir dir;
    const std::vector<float> samples = AudioFixtures::tune(1.0);
    const QString path = dir.filePath(QStringLiteral("pieces.wav"));
    AudioFileEncoder encoder;
    ASSERT_TRUE(encoder.open(path, 44100)) << encoder.errorString().toStdString();
    // The samples are interleaved stereo, two floats to a frame, while write() counts in frames.
    const qint64 frames = qint64(samples.size()) / 2;
    // Odd slice sizes, one of them empty, cross the encoder's internal slices.
    const qint64 pieces[] = {1, 0, 4095, 4097, 10000};
    // Frames handed over so far. Doubled, it is the offset of the next piece in the buffer: after
    // the pieces 1, 0 and 4095 it is 4096, so the next piece starts at float 8192.
    qint64 done = 0;
    for (qint64 piece : pieces) {
        ASSERT_TRUE(encoder.write(samples.data() + done * 2, piece));
        done += piece;
    }
    // The pieces add up to 18193 frames and this call writes the rest. The tune has to be longer
    // than that, since a negative count makes write() fail.
    ASSERT_TRUE(encoder.write(samples.data() + done * 2, frames - done));
    ASSERT_TRUE(encoder.finish()) << encoder.errorString().toStdString();
    const AudioFixtures::Decoded decoded = decodeFile(path);
    ASSERT_TRUE(decoded.ok);
    ASSERT_EQ(decoded.frames(), frames);
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR(decoded.samples[i], samples[i], 1.0 / 32768) << i;
}

TEST(AudioFileEncoder, AFailedOrAbandonedWriteLeavesTheOldFile)
{
    TempProgramDir dir;
    dir.writeBytes(QStringLiteral("old.wav"), "previous contents");
    const QString path = dir.filePath(QStringLiteral("old.wav"));
    const std::vector<float> samples = AudioFixtures::sine(440.0, 0.2);
    {
        // The inner block makes the destructor run before the checks that follow it, so they see
        // the folder as an abandoned encoder leaves it.
        AudioFileEncoder encoder;
        ASSERT_TRUE(encoder.open(path, 44100));
        ASSERT_TRUE(encoder.write(samples.data(), qint64(samples.size()) / 2));
        // Destroyed without finish().
    }
    EXPECT_EQ(dir.readBytes(QStringLiteral("old.wav")), QByteArray("previous contents"));
    EXPECT_EQ(dir.entries(), QStringList{QStringLiteral("old.wav")}) << "no temporary file left behind";

    // A negative frame count fails the write, and finish() then fails too.
    AudioFileEncoder encoder;
    ASSERT_TRUE(encoder.open(path, 44100));
    EXPECT_FALSE(encoder.write(samples.data(), -1));
    // The failure sticks: finish() must not put a file in place after a write that went wrong,
    // even though nothing else was attempted in between.
    EXPECT_FALSE(encoder.finish());
    EXPECT_FALSE(encoder.errorString().isEmpty());
    EXPECT_EQ(dir.readBytes(QStringLiteral("old.wav")), QByteArray("previous contents"));
}

// The old contents are plain text that no decoder would take for audio, so a successful decode of
// the right length shows that the file was really replaced.
TEST(AudioFileEncoder, ReplacesAnExistingFileWhenFinished)
{
    TempProgramDir dir;
    dir.writeBytes(QStringLiteral("tune.ogg"), "previous contents");
    ASSERT_TRUE(AudioFixtures::writeTune(dir.filePath(QStringLiteral("tune.ogg")), 1.0));
    const AudioFixtures::Decoded decoded = decodeFile(dir.filePath(QStringLiteral("tune.ogg")));
    ASSERT_TRUE(decoded.ok) << decoded.error.toStdString();
    EXPECT_NEAR(decoded.seconds(), 1.0, 0.05);
}

TEST(AudioFileEncoder, RefusesWhatItCannotWriteWithAClearMessage)
{
    TempProgramDir dir;
    const std::vector<float> samples = AudioFixtures::sine(440.0, 0.1);
    const qint64 frames = qint64(samples.size()) / 2;
    Options threeChannels;
    threeChannels.channels = 3;
    struct Case {
        const char* name;
        QString path;
        int rate;
        Options options;
        const char* messagePart;
    };
    // Each row breaks one condition and leaves the others valid, so the message can only come from
    // that condition. The missing folder row looks for the file name alone and leaves the wording
    // of the reason open.
    const Case cases[] = {
        {"unknown extension", dir.filePath(QStringLiteral("a.xyz")), 44100, {}, "unknown audio file type \"xyz\""},
        {"no extension", dir.filePath(QStringLiteral("noext")), 44100, {}, "unknown audio file type"},
        {"missing folder", dir.filePath(QStringLiteral("no/such/dir/a.wav")), 44100, {}, "a.wav"},
        {"zero rate", dir.filePath(QStringLiteral("a.wav")), 0, {}, "sample rate"},
        {"three channels", dir.filePath(QStringLiteral("a.wav")), 44100, threeChannels, "channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // The one-call form reports through the error string, which has to begin with the full
        // path and then contain the part that names the cause.
        EXPECT_FALSE(AudioFileEncoder::encodeFile(c.path, samples.data(), frames, c.rate, c.options, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write ") + c.path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.messagePart))) << error.toStdString();
    }
    // Checked once after all rows: none of the refused requests may leave a file, not even a
    // partial or temporary one.
    EXPECT_TRUE(dir.entries().isEmpty()) << dir.entries().join(u' ').toStdString();
}

// Opening and finishing with no frames in between must still give a file that decodes, to exactly
// 0 frames.
TEST(AudioFileEncoder, AnEmptyFileIsValid)
{
    TempProgramDir dir;
    for (const char* name : {"e.wav", "e.flac"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(AudioFixtures::writeBuffer(path, {}));
        const AudioFixtures::Decoded decoded = decodeFile(path);
        EXPECT_TRUE(decoded.ok) << decoded.error.toStdString();
        EXPECT_EQ(decoded.frames(), 0);
    }
    // An MP3 without audio frames is still written (its decoder may refuse it).
    ASSERT_TRUE(AudioFixtures::writeBuffer(dir.filePath(QStringLiteral("e.mp3")), {}));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("e.mp3"))));
}

} // namespace
