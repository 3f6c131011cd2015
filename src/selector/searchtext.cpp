/*
 * Sorts the text of the search box into one action by testing its marks in a fixed order and
 * returning at the first rule that fits.
 */
#include "selector/searchtext.h"

bool SearchAction::hasInnerStar(const QString& searchText)
{
    return searchText.indexOf(QLatin1Char('*'), 1) >= 1;
}

SearchAction SearchAction::classify(const QString& t, bool searchSubstrings)
{
    using Kind = SearchAction::Kind;
    SearchAction action;
    if (t.isEmpty()) {
        action.kind = Kind::ApplySelection;
        return action;
    }
    if (t.startsWith(QLatin1Char('='))) {
        action.kind = Kind::NoSearch;
        return action;
    }
    const bool starFirst = t.startsWith(QLatin1Char('*'));
    const bool questionFirst = t.startsWith(QLatin1Char('?'));
    // Must come before the inner star test, which would split "?*x" into head "?" and part "x".
    if (t.size() > 2 && (t.startsWith(QLatin1String("*?")) || t.startsWith(QLatin1String("?*")))) {
        action.kind = Kind::Narrow;
        action.mode = SearchMode::CommentOrName;
        action.text = t.mid(2);
        return action;
    }
    // The search starts at 1 so that a leading star does not count: "wal*tz" gives star 3, head
    // "wal" and text "tz".
    const qsizetype star = t.indexOf(QLatin1Char('*'), 1);
    if (star >= 1) {
        action.kind = Kind::Narrow;
        action.mode = SearchMode::HeadAndPart;
        action.text = t.mid(star + 1);
        action.head = t.left(star);
        return action;
    }
    if (starFirst || questionFirst) {
        // A mark alone has no text to find, so the action stays Nothing.
        if (t.size() > 1 && !searchSubstrings) {
            action.kind = Kind::Narrow;
            action.mode = starFirst ? SearchMode::NameContains : SearchMode::CommentContains;
            action.text = t.mid(1);
        }
        return action; // otherwise nothing changes
    }
    if (searchSubstrings) {
        action.kind = Kind::Narrow;
        action.mode = SearchMode::NameContains;
        action.text = t;
        return action;
    }
    action.kind = Kind::Jump;
    action.text = t;
    return action;
}
