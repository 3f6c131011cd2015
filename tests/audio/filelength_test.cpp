// The length a maintenance run measures is the one playing the dance settles on.
#include "audio/filelength.h"
#include "audio/playerengine.h"
#include "support/audiofixtures.h"
#include "support/enginerig.h"
#include "support/tempprogramdir.h"

#include <QDir>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Sets only the two MP3 fields; all others keep their defaults, so these cases differ from the {}
// ones in nothing but the mode and the info frame.
AudioFileEncoder::Options mp3(AudioFileEncoder::Mp3Mode mode, bool infoTag)
{
    AudioFileEncoder::Options o;
    o.mp3Mode = mode;
    o.mp3InfoTag = infoTag;
    return o;
}

TEST(FileLength, EqualsTheLengthTheEngineSettlesOn)
{
    TempProgramDir dir;
    struct Case {
        const char* name;
        AudioFileEncoder::Options options;
    };
    // Exact headers, estimates the engine measures (WMA, MP3 without an info
    // frame, a tagged CBR MP3 with its padding), and no length at all (Ogg).
    const Case cases[] = {
        {"a.wav", {}},
        {"a.flac", {}},
        {"a.ogg", {}},
        {"a.wma", {}},
        {"vbr-notag.mp3", mp3(AudioFileEncoder::Mp3Mode::Vbr, false)},
        {"vbr.mp3", mp3(AudioFileEncoder::Mp3Mode::Vbr, true)},
        {"cbr.mp3", mp3(AudioFileEncoder::Mp3Mode::Cbr, true)},
    };
    EngineRig rig;
    for (const Case& c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(AudioFixtures::writeTune(file, 3.7, c.options)) << c.name;
        rig.load(file);
        // The length may settle only after the load, on another thread, so the test polls for it.
        // The 60 s merely bound a stuck run; the assertion after the loop tells settling from
        // running out of time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!rig.engine->durationSettled() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(rig.engine->durationSettled()) << c.name;
        // Rules out an equality that holds because both sides failed: -1 equals -1, but it is not
        // above 3.0.
        EXPECT_GT(rig.engine->duration(), 3.0) << c.name;
        // Compared without a tolerance: both ways must arrive at the very same number of seconds.
        EXPECT_EQ(FileLength::measureSeconds(file), rig.engine->duration()) << c.name;
    }
}

TEST(FileLength, WhatDoesNotPlayMeasuresMinusOne)
{
    TempProgramDir dir;
    // Written only for its first 40 bytes, which become header-only.mp3; it is not measured
    // itself.
    ASSERT_TRUE(AudioFixtures::writeSine(dir.filePath(QStringLiteral("good.mp3")), 2.0));
    dir.writeBytes(QStringLiteral("empty.mp3"), QByteArray());
    dir.writeBytes(QStringLiteral("text.mp3"), QByteArray(5000, 'x'));
    dir.writeBytes(QStringLiteral("header-only.mp3"), dir.readBytes(QStringLiteral("good.mp3")).left(40));
    // A directory with a music file's name: the path exists, yet there is nothing to decode. By
    // contrast missing.mp3 is never created.
    QDir(dir.path()).mkdir(QStringLiteral("folder.mp3"));
    for (const char* name : {"empty.mp3", "text.mp3", "header-only.mp3", "folder.mp3", "missing.mp3"})
        EXPECT_EQ(FileLength::measureSeconds(dir.filePath(QString::fromLatin1(name))), -1.0) << name;
}

} // namespace
