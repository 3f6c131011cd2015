#pragma once

#include <QString>

// How NarrowBySearch compares a search text with a dance. Texts are compared
// upper-cased; names are folded (FoldAccents) where the mode says so.
enum class SearchMode {
    NameContains,    // the folded DisplayName contains the text
    CommentContains, // the upper-cased Comment contains the text
    CommentOrName,   // the upper-cased Comment or the upper-cased (unfolded) DisplayName contains it
    HeadAndPart,     // the folded DisplayName begins with the head and holds the text after it
};

// What a search box text asks for. The first rule that applies decides:
//   empty                                   -> the full filter result (ApplySelection)
//   "=..."                                  -> no search (Enter makes a SHOW: entry of it)
//   "*?x" / "?*x" (longer than 2)           -> comment-or-name, text after the two marks
//   "head*part" (a star after the 1st char) -> head-and-part; sets the split search flag
//   "*x", substrings off                    -> name-contains x
//   "?x", substrings off                    -> comment-contains x
//   other text, substrings off              -> JumpToName (scroll only)
//   other text, substrings on               -> name-contains the text
//   "*" or "?" alone, or "*x" / "?x" with substrings on -> nothing changes
struct SearchAction {
    enum class Kind { ApplySelection, NoSearch, Narrow, Jump, Nothing };

    Kind kind = Kind::Nothing;
    SearchMode mode = SearchMode::NameContains; // for Narrow
    QString text;                               // Narrow: the text to find; Jump: the name's beginning
    QString head;                               // HeadAndPart only

    static SearchAction classify(const QString& searchText, bool searchSubstrings);
    // True when the text holds a "*" after its first character: a head-and-part
    // text, which keeps the split search flag.
    static bool hasInnerStar(const QString& searchText);

    bool operator==(const SearchAction&) const = default;
};
