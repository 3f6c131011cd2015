/*
 * Tests how the text of an entry decides its kind, and what that kind means to the code asking
 * about it. The kind is not stored anywhere else in these tests: it is worked out from the text by
 * exact, case-sensitive rules, and questions such as whether play stops are then answered from the
 * kind alone. SHOW entries also have a second, shown form, which is recognised as a kind of its
 * own.
 */
#include "database/entrykind.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

using Kind = Entry::Kind;

TEST(EntryKind, TextsAreToldApartExactlyAndCaseSensitively)
{
    struct Case {
        const char* text;
        Kind kind;
    };
    // Text that fits no rule is a dance, so a near miss such as Stop or teaser ends up as a dance
    // name. Blanks alone count as empty, but a leading blank before a name changes nothing. The
    // shown form, five blanks and a point at the end, takes precedence over the SHOW: prefix.
    const Case cases[] = {
        {"", Kind::Empty},
        {" ", Kind::Empty},
        {"   ", Kind::Empty},
        {"STOP", Kind::Stop},
        {"STOP ", Kind::Dance}, // only the SHOW-after-STOP rule ignores trailing blanks
        {"Stop", Kind::Dance},
        {"TEASER", Kind::Teaser},
        {"teaser", Kind::Dance},
        {"ANNOUNCEMENTS", Kind::Announcements},
        {"SHOW:ANNOUNCEMENTS", Kind::Show},
        {"SHOW:Coffee break", Kind::Show},
        {"SHOW:", Kind::Show},
        {"show:Coffee break", Kind::Dance},
        {"Coffee break     .", Kind::ShownMessage},
        {"SHOW:Coffee break     .", Kind::ShownMessage}, // a row in its shown form is removed, whatever it began with
        {"Coffee break    .", Kind::Dance},              // four blanks are no mark
        {"cd track 3", Kind::CdTrack},
        {"cd track", Kind::CdTrack},
        {"CD track 3", Kind::Dance},
        {"CD Sampler", Kind::Dance},
        {"Hora  ----Bad File", Kind::BadFile},
        {"Hora", Kind::Dance},
        {" Hora", Kind::Dance},
        {"Zemer Atik #02", Kind::Dance},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entry::kindOf(QString::fromLatin1(c.text)), c.kind) << '"' << c.text << '"';
}

TEST(EntryKind, WhatEachKindMeansToTheAskers)
{
    struct Case {
        const char* text;
        bool special;    // never looked up, passes the Program's name check
        bool stopsPlay;  // play stops at it
        bool message;    // shown on the hall display
        bool namesDance; // looked up in the dance table
        bool playsMusic; // the player plays it
    };
    // The answers are independent of each other. TEASER is special but does not stop play, a cd
    // track is played without being looked up, and a dance marked as a bad file is still looked up
    // and played. A message in its shown form answers no to everything, like an empty row.
    const Case cases[] = {
        {"", false, false, false, false, false},
        {"Hora", false, false, false, true, true},
        {"STOP", true, true, false, false, false},
        {"TEASER", true, false, false, false, false},
        {"ANNOUNCEMENTS", true, true, true, false, false},
        {"SHOW:Coffee break", true, true, true, false, false},
        {"Coffee break     .", false, false, false, false, false},
        {"cd track 3", false, false, false, false, true},
        {"Hora  ----Bad File", false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The questions take the kind and not the text, so each text is classified once and all
        // five answers rest on that result.
        const Kind kind = Entry::kindOf(QString::fromLatin1(c.text));
        EXPECT_EQ(Entry::isSpecial(kind), c.special);
        EXPECT_EQ(Entry::stopsPlay(kind), c.stopsPlay);
        EXPECT_EQ(Entry::isMessage(kind), c.message);
        EXPECT_EQ(Entry::namesDance(kind), c.namesDance);
        EXPECT_EQ(Entry::playsMusic(kind), c.playsMusic);
    }
}

TEST(EntryKind, ShowEntriesTakeTheirShownFormOnTheNowPlayingLine)
{
    EXPECT_EQ(Entry::nowPlayingText(QStringLiteral("SHOW:Coffee break")), QStringLiteral("Coffee break     ."));
    // The result of one function is fed to the other, so the mark that is added and the mark that
    // is recognised cannot drift apart.
    EXPECT_EQ(Entry::kindOf(Entry::nowPlayingText(QStringLiteral("SHOW:ANNOUNCEMENTS"))), Kind::ShownMessage);
    // Only the prefix is removed. The rest is returned as plain text, even where it would be a
    // kind of its own.
    EXPECT_EQ(Entry::showMessage(QStringLiteral("SHOW:ANNOUNCEMENTS")), QStringLiteral("ANNOUNCEMENTS"));
    for (const char* other : {"STOP", "ANNOUNCEMENTS", "Hora", "cd track 3", ""}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Entry::nowPlayingText(QString::fromLatin1(other)), QString::fromLatin1(other));
        // QString compares a null and an empty string as equal, so this only requires that there
        // is no message text.
        EXPECT_EQ(Entry::showMessage(QString::fromLatin1(other)), QString());
    }
}

} // namespace
