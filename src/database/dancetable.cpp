/*
 * Splits and builds numbered display names, and finds, places and sorts the records of the table.
 * An exact lookup tries a hash built on first use, checks the hit against the record itself, and
 * falls back to a linear scan that corrects the hash. Placing and sorting both compare
 * NameCollation keys, so insertionIndex() gives a meaningful answer only while the table is sorted
 * by those same keys.
 */
#include "database/dancetable.h"

#include "platform/namecollation.h"

#include <algorithm>
#include <numeric>

TagSplit splitTag(const QString& name)
{
    // Only the last # counts: Hora#99#05 splits into Hora#99 and 5.
    const qsizetype hash = name.lastIndexOf(QLatin1Char('#'));
    if (hash < 0)
        return {name, 0};
    const QStringView after = QStringView(name).mid(hash + 1);
    // isDigit() also accepts digits of other scripts, and subtracting u'0' from those would give a
    // wrong number, hence the limit to ASCII.
    if (after.size() == 2 && after[0].isDigit() && after[1].isDigit() && after[0].unicode() < 128 &&
        after[1].unicode() < 128) {
        const int number = (after[0].unicode() - u'0') * 10 + (after[1].unicode() - u'0');
        // #00 is no tag: the whole name comes back with number 0.
        if (number > 0) {
            if (hash == 0)
                return {QString(), 0}; // a tag alone, such as #03
            return {name.left(hash), number};
        }
    }
    return {name, 0};
}

QString withTag(const QString& base, int number)
{
    if (number < 100)
        return base + QLatin1Char('#') + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    // Numbers from 100 up restart at 01 behind a fixed #99: 100 gives #99#01 and 104 gives #99#05.
    return base + QLatin1String("#99#") + QStringLiteral("%1").arg(number - 99, 2, 10, QLatin1Char('0'));
}

void DanceTable::reserve(int capacity)
{
    m_records.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

int DanceTable::FindDanceByName(const QString& text, bool prefix) const
{
    const int n = count();
    if (prefix) {
        for (int i = 0; i < n; ++i) {
            const QString& name = m_records[static_cast<size_t>(i)].DisplayName;
            // The plain comparison lets a name with lower-case letters match itself, which the
            // upper-cased comparison would miss.
            if (name == text ||
                (name.size() >= text.size() && QStringView(name).left(text.size()).toString().toUpper() == text))
                return i;
        }
        return n + 1;
    }
    if (!m_names)
        m_names = std::make_unique<NameIndex>();
    std::lock_guard lock(m_names->mutex);
    if (!m_names->built) {
        m_names->first.clear();
        m_names->first.reserve(n);
        for (int i = n - 1; i >= 0; --i) // from the end: the first record of a name is written last
            m_names->first.insert(m_records[static_cast<size_t>(i)].DisplayName, i);
        m_names->built = true;
    }
    const auto hint = m_names->first.constFind(text);
    // The table may have shrunk or the record been renamed since the hash was filled, so both the
    // range and the name are checked.
    if (hint != m_names->first.constEnd() && *hint < n && m_records[static_cast<size_t>(*hint)].DisplayName == text) {
        // Only an earlier record with the same name could come first: names are unique in a sound table.
        return *hint;
    }
    const int found = scanForName(text);
    if (found < n) {
        m_names->first.insert(text, found);
    } else if (hint != m_names->first.constEnd()) {
        m_names->first.remove(text);
    }
    return found;
}

int DanceTable::scanForName(const QString& text) const
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        if (m_records[static_cast<size_t>(i)].DisplayName == text)
            return i;
    }
    return n + 1;
}

int DanceTable::insertionIndex(const QString& name) const
{
    // Equal keys move lo past them: in A, C, C, D a new C belongs at index 3. An empty table gives
    // 0.
    const NameCollation& collation = NameCollation::instance();
    const QByteArray key = collation.key(name);
    // Upper bound over the keys: after every name that is not greater.
    int lo = 0;
    int hi = count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (collation.key(m_records[static_cast<size_t>(mid)].DisplayName) <= key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void DanceTable::move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count())
        return;
    // Rotating only the span between the two places keeps the other records in order: in A B C D,
    // moving 1 to 3 gives A C D B, and moving 3 to 1 gives A D B C.
    auto first = m_records.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

void DanceTable::sortByName()
{
    const NameCollation& collation = NameCollation::instance();
    std::vector<QByteArray> keys;
    keys.reserve(m_records.size());
    for (const DanceRecord& r : m_records)
        keys.push_back(collation.key(r.DisplayName));
    sortByKeys(keys);
}

void DanceTable::sortByKeys(const std::vector<QByteArray>& keys)
{
    const size_t n = m_records.size();
    // A table in order (the usual case) stays as it is: the stable sort would not move a record.
    if (keys.size() != n || std::is_sorted(keys.begin(), keys.end()))
        return;
    // Indices are sorted instead of records, so each record is moved only once, and equal keys
    // stay in table order.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<DanceRecord> sorted;
    // Taking over the old capacity keeps the room that reserve() made for later appends.
    sorted.reserve(m_records.capacity());
    for (size_t i : order)
        sorted.push_back(std::move(m_records[i]));
    m_records = std::move(sorted);
}
