/*
 * Builds the entries of two selection lists and finds the entry a pressed key moves to. Both
 * builders add their catch-all entry to the caller's names and pass the whole through
 * sortedUnique(), which drops empty texts and repeats and sorts by NameCollation. typeAhead()
 * relies on that order: its last scan stops at the first entry at or after the key, so an unsorted
 * list would give a meaningless hit.
 */
#include "selector/selectorlists.h"

#include "platform/namecollation.h"
#include "selector/foldaccents.h"
#include "selector/selectioncriteria.h"

#include <QSet>

#include <algorithm>

namespace SelectorLists {

namespace {

// The first spelling of a repeated name wins: of "Israel" and "ISRAEL" only "Israel" stays. Names
// that the collation ranks as equal keep the order they came in, because the sort is stable.
QStringList sortedUnique(QStringList entries)
{
    const NameCollation& collation = NameCollation::instance();
    QSet<QString> seen;
    QStringList unique;
    unique.reserve(entries.size());
    for (const QString& entry : std::as_const(entries)) {
        if (entry.isEmpty())
            continue;
        const QString key = entry.toCaseFolded();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        unique.append(entry);
    }
    std::stable_sort(unique.begin(), unique.end(),
                     [&collation](const QString& a, const QString& b) { return collation.less(a, b); });
    return unique;
}

// A letter as type-ahead compares it: without its accent (by the accent
// table, else by its canonical decomposition, so that Ö counts as O too),
// upper-cased.
char16_t foldedUpper(QChar c)
{
    const QStringView folded = foldedLetters(c.unicode());
    if (!folded.isEmpty())
        return folded[0].toUpper().unicode();
    // Only canonical decompositions count: the first part of Ö is the bare O, and the combining
    // mark after it is ignored.
    if (c.decompositionTag() == QChar::Canonical) {
        const QString parts = c.decomposition();
        if (!parts.isEmpty())
            return parts[0].toUpper().unicode();
    }
    return c.toUpper().unicode();
}

char16_t firstLetter(const QString& entry)
{
    return entry.isEmpty() ? char16_t(0) : foldedUpper(entry[0]);
}

} // namespace

QStringList countryEntries(const QStringList& countries, const QStringList& regions)
{
    QStringList all = regions + countries;
    all.append(QString::fromLatin1(SelectionCriteria::AllCountries));
    return sortedUnique(std::move(all));
}

QStringList choreographerEntries(const QStringList& choreographers)
{
    QStringList all = choreographers;
    all.append(QString::fromLatin1(SelectionCriteria::AllChoreographers));
    return sortedUnique(std::move(all));
}

int typeAhead(const QStringList& entries, int current, QChar key)
{
    if (entries.isEmpty())
        return -1;
    const char16_t letter = foldedUpper(key);
    const int count = static_cast<int>(entries.size());
    // With Albania, Austria, Belgium, the key A goes from 0 to 1, then from 1 back to 0.
    if (current >= 0 && current < count && firstLetter(entries[current]) == letter) {
        if (current + 1 < count && firstLetter(entries[current + 1]) == letter)
            return current + 1;
        // The scan ends at `current` at the latest, so the only entry of its letter stays
        // selected.
        for (int i = 0; i < count; ++i) {
            if (firstLetter(entries[i]) == letter)
                return i;
        }
    }
    // "Later in the alphabet" is the list's own order, so that an accented
    // first letter stands where the sorted list puts it.
    const NameCollation& collation = NameCollation::instance();
    // keyText only points at this local, which must therefore outlive the scan.
    const QChar keyLetter(letter);
    const QStringView keyText(&keyLetter, 1);
    for (int i = 0; i < count; ++i) {
        const QString& entry = entries[i];
        // The letter test comes first because the collation may rank an accented letter apart from
        // the plain one.
        if (!entry.isEmpty() && (firstLetter(entry) == letter || collation.compare(entry.left(1), keyText) >= 0))
            return i;
    }
    return count - 1;
}

} // namespace SelectorLists
