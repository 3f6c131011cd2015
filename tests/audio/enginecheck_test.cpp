/*
 * Checks how the audio engine's startup tests turn into a decision and a message for the user. One
 * test probes the libraries really installed; the others fill in Parts by hand and pass them to
 * partsMessage(), so each missing library can be tried on a machine that has them all. A Result
 * carries the action, title and text, and ok() stands for nothing to report. The texts are
 * compared whole, line ends included, so a change of wording in the program has to be made here
 * too.
 */
#include "audio/enginecheck.h"

#include <gtest/gtest.h>

namespace {

// This depends on the machine: it passes only where the decoder, stretcher and output libraries
// are installed in versions that match the build.
TEST(EngineCheck, ThePartsOfThisMachineWork)
{
    const EngineCheck::Parts parts = EngineCheck::probeParts();
    EXPECT_TRUE(parts.decoder);
    EXPECT_TRUE(parts.stretcher);
    EXPECT_TRUE(parts.output);
    EXPECT_TRUE(parts.versionsMatch);
    EXPECT_TRUE(EngineCheck::checkParts().ok());
    EXPECT_FALSE(EngineCheck::librariesDirectory().isEmpty());
}

TEST(EngineCheck, MissingPartsAreListedInOrderWithTheAdviceAndTheDirectory)
{
    struct Case {
        bool decoder, stretcher, output;
        const char* lines;
    };
    // With several parts missing the lines come in a fixed order, decoder, stretcher, output, and
    // the advice and the directory follow once after the last of them.
    const Case cases[] = {
        {false, true, true, "FFMPEG not found\r\n"},
        {true, false, true, "SOUNDTOUCH not found\r\n"},
        {true, true, false, "SDL2 not found\r\n"},
        {false, false, false, "FFMPEG not found\r\nSOUNDTOUCH not found\r\nSDL2 not found\r\n"},
    };
    for (const Case& c : cases) {
        EngineCheck::Parts parts;
        parts.decoder = c.decoder;
        parts.stretcher = c.stretcher;
        parts.output = c.output;
        parts.versionsMatch = false; // a missing part is reported first
        const EngineCheck::Result r = EngineCheck::partsMessage(parts, QStringLiteral("/usr/lib/x"));
        EXPECT_EQ(r.action, EngineCheck::Action::EndProcess);
        EXPECT_TRUE(r.title.isEmpty());
        EXPECT_EQ(r.text, QString::fromLatin1(c.lines) +
                              "Make sure you have the audio libraries (FFmpeg, SoundTouch, SDL2) from the original "
                              "distribution installed.  THEN restart\r\n\r\nDirectory we looked for them: /usr/lib/x");
    }
}

TEST(EngineCheck, OtherLibraryVersionsCloseWithoutSavingTheSettings)
{
    // A fresh Parts stands for a machine where everything is in order, as the last check of this
    // test shows, so only the version mismatch is being reported.
    EngineCheck::Parts parts;
    parts.versionsMatch = false;
    parts.builtVersion = QStringLiteral("FFmpeg 59");
    const EngineCheck::Result r = EngineCheck::partsMessage(parts, QString());
    // Unlike a missing part, which ends the process, a version mismatch closes the program with
    // its settings left unsaved.
    EXPECT_EQ(r.action, EngineCheck::Action::CloseWithoutSavingSettings);
    EXPECT_EQ(r.title, "Error");
    EXPECT_EQ(r.text, "FFmpeg 59 was not found.\r\n\r\nMust get newer audio libraries from recent distribution of the "
                      "Quorva Player");
    EXPECT_TRUE(EngineCheck::partsMessage(EngineCheck::Parts(), QString()).ok());
}

TEST(EngineCheck, ADeviceThatDoesNotOpenEndsTheProgram)
{
    EXPECT_TRUE(EngineCheck::deviceMessage(true).ok());
    EXPECT_TRUE(EngineCheck::deviceMessage(true).text.isEmpty());
    const EngineCheck::Result r = EngineCheck::deviceMessage(false);
    EXPECT_EQ(r.action, EngineCheck::Action::EndProcess);
    EXPECT_EQ(r.title, "Error");
    EXPECT_EQ(r.text, "Wasn't able to initialize playback device.  QuorvaPlayer will now shut down.\r\n\r\n"
                      "If QuorvaPlayer had previously crashed, Bass player routines weren't stopped normally; just "
                      "restarting Player will fix it.");
}

} // namespace
