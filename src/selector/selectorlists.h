#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The entries of the Selector's Country and Choreographer lists and their
// type-ahead. Lists are in the name order (letter case ignored), where
// blanks come before letters: "  ALL" first, then the region entries (one
// leading blank), then the countries.
namespace SelectorLists {

// "  ALL", the region entries and the countries, each once.
QStringList countryEntries(const QStringList& countries, const QStringList& regions);
// "all" and the choreographers, each once.
QStringList choreographerEntries(const QStringList& choreographers);

// The entry a key selects, from the entry now selected (`current`, -1 for
// none). Entries are compared by their first letter, accent-folded and
// upper-cased (Ö counts as O). A letter other than the current entry's selects the first
// entry whose first letter is that letter or later (the last entry when there
// is none); the current entry's letter again moves to the next entry when it
// starts with the same letter, otherwise back to the first entry of that
// letter. -1 for an empty list.
int typeAhead(const QStringList& entries, int current, QChar key);

} // namespace SelectorLists
