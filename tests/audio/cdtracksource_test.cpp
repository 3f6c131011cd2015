/*
 * Tests CdTrackSource without a CD drive, by writing a small disc image whose every sample can be
 * computed again from its track, frame and channel. The fixture builds the image, a test opens one
 * of its tracks, and what read() returns is compared with the same formula that filled the image.
 * Reading in different piece sizes, seeking, failed opens and reopening are covered. One test
 * outside the fixture tries the real machine and accepts either outcome, as long as the source
 * reports it consistently.
 */
#include "audio/cdtracksource.h"
#include "support/tempprogramdir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr int SectorFrames = CdTrackSource::FramesPerSector;
// A CD plays 75 sectors of 588 frames a second, so 150 sectors are 88200 frames.
constexpr qint64 Track1Frames = 150 * SectorFrames; // 2 s, the usual least
constexpr qint64 Track2Frames = 160 * SectorFrames; // 2 s and 10 sectors

// The 16-bit sample of frame `i` of a track: a different tone on each side and
// for each track, so a sample from the wrong place, side or byte order shows.
qint16 sampleOf(int track, qint64 i, int channel)
{
    // Track 1 has 1000 Hz on the left and 300 Hz on the right, track 2 has 2000 Hz and 600 Hz. The
    // two amplitudes differ as well and both fit into 16 bits.
    const double frequency = (channel == 0 ? 1000.0 : 300.0) * track;
    const double amplitude = channel == 0 ? 20000.0 : 9000.0;
    return qint16(std::lround(amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / 44100.0)));
}

// A disc image of two audio tracks: disc.cue with its disc.bin.
class CdImage : public ::testing::Test {
protected:
    CdImage()
    {
        // The raw image holds 4 bytes a frame: left sample, then right, each with its low byte
        // first. The tracks follow each other without a gap.
        QByteArray bin;
        for (int track = 1; track <= 2; ++track) {
            const qint64 frames = track == 1 ? Track1Frames : Track2Frames;
            for (qint64 i = 0; i < frames; ++i) {
                for (int channel = 0; channel < 2; ++channel) {
                    // Made unsigned so that the shift below yields the plain high byte of a
                    // negative sample: -2 becomes 0xFFFE and is stored as FE FF.
                    const auto v = quint16(sampleOf(track, i, channel));
                    bin.append(char(v & 0xff));
                    bin.append(char(v >> 8));
                }
            }
        }
        dir.writeBytes(QStringLiteral("disc.bin"), bin);
        // Index times are minutes, seconds and sectors, so 00:02:00 is sector 150, the length of
        // track 1; changing Track1Frames means changing this too. Nothing in the sheet says where
        // track 2 ends: it runs to the end of the BIN.
        dir.writeBytes(QStringLiteral("disc.cue"), "FILE \"disc.bin\" BINARY\r\n"
                                                   "  TRACK 01 AUDIO\r\n"
                                                   "    INDEX 01 00:00:00\r\n"
                                                   "  TRACK 02 AUDIO\r\n"
                                                   "    INDEX 01 00:02:00\r\n");
    }

    QString cue() const { return dir.filePath(QStringLiteral("disc.cue")); }

    // Reads to the end in pieces of `piece` frames and checks every sample.
    static void expectTrack(CdTrackSource& source, int track, qint64 fromFrame, int piece)
    {
        std::vector<float> buffer(size_t(piece) * 2);
        qint64 frame = fromFrame;
        for (;;) {
            // The result is the number of frames read, 0 at the end of the track and negative on
            // an error.
            const int got = source.read(buffer.data(), piece);
            // In a helper, a failed ASSERT returns from the helper only; the calling test goes on
            // with its next statement.
            ASSERT_GE(got, 0) << source.errorString().toStdString();
            if (got == 0)
                break;
            for (int i = 0; i < got; ++i) {
                for (int channel = 0; channel < 2; ++channel) {
                    // Exact equality is right here: a 16-bit integer fits a float without loss,
                    // and dividing by a power of two adds no rounding.
                    ASSERT_EQ(buffer[size_t(i * 2 + channel)], sampleOf(track, frame + i, channel) / 32768.0f)
                        << "frame " << frame + i << " channel " << channel;
                }
            }
            frame += got;
        }
        // Also catches a source that stops early, since each sample up to that point would have
        // matched.
        EXPECT_EQ(frame, source.lengthFrames());
    }

    TempProgramDir dir;
};

TEST_F(CdImage, ReadsATrackSampleForSample)
{
    struct Case {
        int track;
        qint64 frames;
        int piece; // frames per read: whole sectors, less, and across sectors
    };
    // With 588 frames to a sector, 4096 is 6 sectors and 568 frames, and 1000 is 1 sector and 412
    // frames, so reads begin and end inside sectors. Neither size divides its track evenly: track
    // 1 ends with a read of only 200 frames.
    const Case cases[] = {{2, Track2Frames, 4096}, {1, Track1Frames, 1000}, {2, Track2Frames, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.track << ", pieces of " << c.piece);
        CdTrackSource source;
        ASSERT_TRUE(source.open(cue(), c.track)) << source.errorString().toStdString();
        EXPECT_EQ(source.trackCount(), 2);
        EXPECT_EQ(source.lengthFrames(), c.frames);
        expectTrack(source, c.track, 0, c.piece);
        float spare[2];
        EXPECT_EQ(source.read(spare, 1), 0) << "stays at the end";
    }
}

TEST_F(CdImage, SeeksToAnyFrame)
{
    CdTrackSource source;
    ASSERT_TRUE(source.open(cue(), 2));
    // Forward into the middle of a sector, back to the start, to the very end.
    for (qint64 frame : {qint64(12345), qint64(0), Track2Frames - 3, qint64(SectorFrames * 100)}) {
        // Frame 12345 is 585 frames into its sector, so the read that follows soon crosses into
        // the next one.
        SCOPED_TRACE(frame);
        ASSERT_TRUE(source.seekFrame(frame));
        std::vector<float> buffer(2 * 700);
        const int got = source.read(buffer.data(), 700);
        // A read near the end is cut short instead of failing: from Track2Frames - 3 it returns 3
        // frames.
        ASSERT_EQ(got, int(std::min<qint64>(700, Track2Frames - frame)));
        for (int i = 0; i < got; ++i)
            ASSERT_EQ(buffer[size_t(i * 2)], sampleOf(2, frame + i, 0) / 32768.0f) << i;
    }
    // The position just after the last frame is a valid target, where reading gives 0; one frame
    // further, or any negative frame, is refused.
    EXPECT_TRUE(source.seekFrame(Track2Frames));
    float spare[2];
    EXPECT_EQ(source.read(spare, 1), 0);
    EXPECT_FALSE(source.seekFrame(Track2Frames + 1));
    EXPECT_FALSE(source.seekFrame(-1));
}

TEST_F(CdImage, MissingDrivesDiscsAndTracksFailWithAMessage)
{
    dir.writeBytes(QStringLiteral("garbage.cue"), "this is no cue sheet\r\n\x01\x02\x03");
    // A mixed disc: data first, then the same audio as track 2 (libcdio takes
    // the BIN of the CUE sheet's own base name).
    dir.writeBytes(QStringLiteral("mixed.bin"), dir.readBytes(QStringLiteral("disc.bin")));
    // The sheet declares the first 150 sectors as data although the bytes are the same audio, so
    // the refusal of track 1 rests on the declared track type.
    dir.writeBytes(QStringLiteral("mixed.cue"), "FILE \"disc.bin\" BINARY\r\n"
                                                "  TRACK 01 MODE1/2352\r\n"
                                                "    INDEX 01 00:00:00\r\n"
                                                "  TRACK 02 AUDIO\r\n"
                                                "    INDEX 01 00:02:00\r\n");
    dir.writeBytes(QStringLiteral("lost.cue"), "FILE \"missing.bin\" BINARY\r\n"
                                               "  TRACK 01 AUDIO\r\n"
                                               "    INDEX 01 00:00:00\r\n");
    struct Case {
        const char* name;
        QString drive;
        int track;
        const char* messagePart;
    };
    const Case cases[] = {
        {"track 0", cue(), 0, "has no track 0 (it has 2)"},
        {"track 3", cue(), 3, "has no track 3"},
        {"data track", dir.filePath(QStringLiteral("mixed.cue")), 1, "Track 1 of the CD in"},
        {"negative track", cue(), -1, "has no track -1"},
        {"missing image", dir.filePath(QStringLiteral("nothere.cue")), 1, "does not exist"},
        {"not a cue sheet", dir.filePath(QStringLiteral("garbage.cue")), 1, "garbage.cue"},
        {"cue without its bin", dir.filePath(QStringLiteral("lost.cue")), 1, "lost.cue"},
        {"no such device", QStringLiteral("/dev/no-such-cd-drive"), 1, "/dev/no-such-cd-drive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CdTrackSource source;
        EXPECT_FALSE(source.open(c.drive, c.track));
        EXPECT_TRUE(source.errorString().contains(QLatin1String(c.messagePart))) << source.errorString().toStdString();
        // A source that failed to open must not look like one at its end: its length is -1 and not
        // 0, read() is negative and not 0, and even a seek to frame 0 is refused.
        EXPECT_EQ(source.lengthFrames(), -1);
        float spare[2];
        EXPECT_LT(source.read(spare, 1), 0);
        EXPECT_FALSE(source.seekFrame(0));
    }
}

TEST(CdTrackSource, TheFirstDriveOfThisMachineOpensOrSaysWhyNot)
{
    // Build machines have no CD drive; a desk with one may hold no disc.
    CdTrackSource source;
    if (!source.open(QString(), 1)) {
        EXPECT_FALSE(source.errorString().isEmpty());
        EXPECT_EQ(source.lengthFrames(), -1);
    } else {
        EXPECT_GT(source.lengthFrames(), 0);
    }
}

TEST_F(CdImage, AFailedOpenClosesTheTrackBefore)
{
    CdTrackSource source;
    ASSERT_TRUE(source.open(cue(), 1));
    // The source still has track 1 open at this point. Had the failed call left it open, the
    // length would be Track1Frames and the track count 2.
    EXPECT_FALSE(source.open(cue(), 9));
    EXPECT_EQ(source.lengthFrames(), -1);
    EXPECT_EQ(source.trackCount(), 0);
    // A failed open does not use up the object: the same source can open another track afterwards.
    ASSERT_TRUE(source.open(cue(), 2)) << source.errorString().toStdString();
    EXPECT_EQ(source.lengthFrames(), Track2Frames);
}

} // namespace
