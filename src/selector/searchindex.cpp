/*
 * Keeps derived forms of the records' texts so that repeated searches need not fold or change case
 * again. An accessor first compares the stored source with the record and recomputes only on a
 * difference; folded() and upperName() share checkName for this. Folded names lie in one arena
 * addressed by spans, which compactArena packs. resize must have made room for an index before an
 * accessor uses it, as none checks the range.
 */
#include "selector/searchindex.h"

#include "database/dancerecord.h"
#include "selector/foldaccents.h"

#include <algorithm>

namespace {

int intern(QHash<QString, int>& ids, const QString& lower)
{
    const auto found = ids.constFind(lower);
    if (found != ids.constEnd())
        return found.value();
    // The count before the insert is the next free number, so ids run 0, 1, 2 without gaps as long
    // as nothing is removed.
    const int id = static_cast<int>(ids.size());
    ids.insert(lower, id);
    return id;
}

} // namespace

void SearchIndex::resize(int count)
{
    const auto n = static_cast<size_t>(std::max(count, 0));
    if (m_nameSources.size() == n)
        return;
    m_nameSources.resize(n);
    m_nameValid.resize(n, 0);
    m_foldedSpans.resize(n);
    m_upperNames.resize(n);
    m_comments.resize(n);
    m_countryKeys.resize(n);
    m_choreographerKeys.resize(n);
    // After shrinking, this drops the folded text of the entries cut off and counts m_arenaInUse
    // afresh.
    compactArena();
}

void SearchIndex::clear()
{
    *this = SearchIndex();
}

void SearchIndex::checkName(size_t i, const DanceRecord& record)
{
    if (m_nameValid[i] && same(m_nameSources[i], record.DisplayName))
        return;
    if (m_nameValid[i])
        m_arenaInUse -= m_foldedSpans[i].size;
    const QString folded = FoldAccents(record.DisplayName);
    // Names are short; one longer than the arena's counters allow is cut, which
    // only makes searches miss text beyond its first 2^31 characters.
    const auto size = static_cast<std::uint32_t>(std::min<qsizetype>(folded.size(), 0x7FFFFFFF));
    if (m_arena.size() + size > 0xFFFFFFFFu)
        compactArena();
    m_foldedSpans[i] = {static_cast<std::uint32_t>(m_arena.size()), size};
    m_arena.insert(m_arena.end(), folded.utf16(), folded.utf16() + size);
    m_arenaInUse += size;
    m_nameSources[i] = record.DisplayName;
    m_upperNames[i] = record.DisplayName.toUpper();
    m_nameValid[i] = 1;
    // With 10000 units in use the arena may grow to 19096 before it is packed; the fixed 4096
    // keeps a small index from being packed again and again.
    if (m_arena.size() > 3 * m_arenaInUse / 2 + 4096)
        compactArena();
}

void SearchIndex::compactArena()
{
    std::vector<char16_t> arena;
    arena.reserve(m_arenaInUse);
    for (size_t i = 0; i < m_foldedSpans.size(); ++i) {
        if (!m_nameValid[i])
            continue;
        Span& span = m_foldedSpans[i];
        const auto at = static_cast<std::uint32_t>(arena.size());
        arena.insert(arena.end(), m_arena.begin() + span.at, m_arena.begin() + span.at + span.size);
        span.at = at;
    }
    m_arena = std::move(arena);
    m_arenaInUse = m_arena.size();
}

QStringView SearchIndex::folded(int i, const DanceRecord& record)
{
    const auto index = static_cast<size_t>(i);
    checkName(index, record);
    // Read after checkName, which may have moved the entry's text or the whole arena.
    const Span span = m_foldedSpans[index];
    return QStringView(m_arena.data() + span.at, span.size);
}

const QString& SearchIndex::upperName(int i, const DanceRecord& record)
{
    const auto index = static_cast<size_t>(i);
    checkName(index, record);
    return m_upperNames[index];
}

const QString& SearchIndex::upperComment(int i, const DanceRecord& record)
{
    Text& entry = m_comments[static_cast<size_t>(i)];
    // The flag matters for an entry not yet computed: its empty source could pass for an empty
    // comment.
    if (!entry.valid || !same(entry.source, record.Comment)) {
        entry.source = record.Comment;
        entry.derived = record.Comment.toUpper();
        entry.valid = true;
    }
    return entry.derived;
}

int SearchIndex::countryId(int i, const DanceRecord& record)
{
    Key& entry = m_countryKeys[static_cast<size_t>(i)];
    if (entry.id < 0 || !same(entry.source, record.Country)) {
        entry.source = record.Country;
        const QString lower = record.Country.toLower();
        const int before = static_cast<int>(m_countryIds.size());
        entry.id = intern(m_countryIds, lower);
        // An id equal to the old count means a new country, and pushing it now keeps its text at
        // m_countries[id]. With 3 known, the fourth gets id 3 and index 3.
        if (entry.id == before)
            m_countries.push_back(lower);
    }
    return entry.id;
}

int SearchIndex::choreographerIdOf(const QString& lower)
{
    // Adds an unknown text too, so a record met later with that choreographer gets the same
    // number.
    return intern(m_choreographerIds, lower);
}

int SearchIndex::choreographerId(int i, const DanceRecord& record)
{
    Key& entry = m_choreographerKeys[static_cast<size_t>(i)];
    if (entry.id < 0 || !same(entry.source, record.Choreographer)) {
        entry.source = record.Choreographer;
        entry.id = intern(m_choreographerIds, record.Choreographer.toLower());
    }
    return entry.id;
}
