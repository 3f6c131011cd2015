/*
 * Runs a table of search texts through SearchAction::classify, with the substring setting off and
 * on, and compares the resulting action with the expected one. The text alone does not settle the
 * outcome: "hora" is a Jump with substrings off and a Narrow with them on.
 */
#include "selector/searchtext.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

using Kind = SearchAction::Kind;

TEST(SearchText, TheFirstApplicableRuleDecides)
{
    struct Case {
        const char* text;
        bool substrings;
        Kind kind;
        SearchMode mode;
        const char* found; // the text to find, or the name's beginning
        const char* head;
    };
    const SearchMode name = SearchMode::NameContains;
    // A star splits a text into head and part only from the second character on, and the first
    // such star wins: "TAN*GO*X" gives head "TAN" and part "GO*X", while "*A*B" skips its leading
    // star and gives "*A" and "B".
    const Case cases[] = {
        {"", false, Kind::ApplySelection, name, "", ""},
        {"", true, Kind::ApplySelection, name, "", ""},
        {"=Break", false, Kind::NoSearch, name, "", ""},
        {"=*x", true, Kind::NoSearch, name, "", ""},
        {"*?polka", false, Kind::Narrow, SearchMode::CommentOrName, "polka", ""},
        {"?*polka", true, Kind::Narrow, SearchMode::CommentOrName, "polka", ""},
        {"TAN*GO", false, Kind::Narrow, SearchMode::HeadAndPart, "GO", "TAN"},
        {"TAN*GO", true, Kind::Narrow, SearchMode::HeadAndPart, "GO", "TAN"},
        {"TAN*", false, Kind::Narrow, SearchMode::HeadAndPart, "", "TAN"},
        {"TAN*GO*X", false, Kind::Narrow, SearchMode::HeadAndPart, "GO*X", "TAN"},
        // Two characters only: "?*" is a head-and-part text, "*?" a name search.
        {"?*", false, Kind::Narrow, SearchMode::HeadAndPart, "", "?"},
        {"*?", false, Kind::Narrow, name, "?", ""},
        {"*A*B", false, Kind::Narrow, SearchMode::HeadAndPart, "B", "*A"},
        {"*hora", false, Kind::Narrow, name, "hora", ""},
        {"?waltz", false, Kind::Narrow, SearchMode::CommentContains, "waltz", ""},
        {"hora", false, Kind::Jump, name, "hora", ""},
        {"hora", true, Kind::Narrow, name, "hora", ""},
        {"*", false, Kind::Nothing, name, "", ""},
        {"?", false, Kind::Nothing, name, "", ""},
        {"*", true, Kind::Nothing, name, "", ""},
        {"*hora", true, Kind::Nothing, name, "", ""},
        {"?waltz", true, Kind::Nothing, name, "", ""},
    };
    for (const Case& c : cases) {
        const SearchAction a = SearchAction::classify(QString::fromUtf8(c.text), c.substrings);
        // Some texts occur once per setting, so the trace names both to identify the failing row.
        SCOPED_TRACE(std::string(c.text) + (c.substrings ? " (substrings on)" : " (substrings off)"));
        EXPECT_EQ(a.kind, c.kind);
        // The other kinds carry no text to compare; their last columns are only filler. Mode and
        // head count for Narrow alone.
        if (a.kind == Kind::Narrow || a.kind == Kind::Jump) {
            EXPECT_EQ(a.text, QString::fromUtf8(c.found));
        }
        if (a.kind == Kind::Narrow) {
            EXPECT_EQ(a.mode, c.mode);
            EXPECT_EQ(a.head, QString::fromUtf8(c.head));
        }
    }
}

} // namespace
