#pragma once

#include <QStringView>

// Plain substring search for the Selector's name and comment searches, which
// run over every record on each keystroke. The texts are short (names), the
// needles mostly a few letters: a first-letter scan beats the general search,
// whose set-up per call costs more than the scan itself. Needles longer than
// a few letters go to the general search, which stays linear on any input.
namespace TextSearch {

inline bool contains(QStringView haystack, QStringView needle, qsizetype from = 0)
{
    const qsizetype n = needle.size();
    const qsizetype h = haystack.size();
    if (from < 0 || from > h)
        return false;
    if (n > h - from)
        return false;
    if (n == 0)
        return true;
    constexpr qsizetype ShortNeedle = 8;
    if (n > ShortNeedle)
        return haystack.indexOf(needle, from) >= 0;
    const char16_t* text = haystack.utf16();
    const char16_t* wanted = needle.utf16();
    const char16_t first = wanted[0];
    const qsizetype last = h - n;
    for (qsizetype i = from; i <= last; ++i) {
        if (text[i] != first)
            continue;
        qsizetype k = 1;
        while (k < n && text[i + k] == wanted[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace TextSearch
