/*
 * Keeps one copy slot per table record and a list of pointers to the slots found. Because m_rows
 * points into m_copies, the slots may be resized only while the list is empty, and setTableSize
 * must come before append.
 */
#include "selector/foundlist.h"

namespace {

bool same(const QString& a, const QString& b)
{
    // Compares buffers, not characters: equal texts in separate buffers count as different, which
    // costs only a fresh copy.
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

void FoundList::setTableSize(int count)
{
    const auto n = static_cast<size_t>(count < 0 ? 0 : count);
    // An unchanged size keeps the rows as well, so a new run needs clear() first.
    if (m_copies.size() == n)
        return;
    m_rows.clear();
    m_rows.reserve(n);
    m_copies.resize(n);
    // After a size change an index may mean another record, so no old copy counts.
    m_copied.assign(n, 0);
}

bool FoundList::isCopyOf(const DanceRecord& copy, const DanceRecord& record)
{
    return same(copy.DisplayName, record.DisplayName) && same(copy.Filename, record.Filename) &&
           same(copy.Folder, record.Folder) && same(copy.Country, record.Country) &&
           same(copy.Choreographer, record.Choreographer) && same(copy.Comment, record.Comment) &&
           same(copy.VideoFile, record.VideoFile) && copy.Speed == record.Speed && copy.Volume == record.Volume &&
           copy.Duration == record.Duration && copy.Complexity == record.Complexity && copy.Type == record.Type &&
           copy.Energy == record.Energy && copy.Year == record.Year && copy.Style == record.Style &&
           copy.Repertoire == record.Repertoire && copy.Preferred == record.Preferred &&
           copy.CrossedOut == record.CrossedOut && copy.Matches == record.Matches &&
           copy.LastPlayed == record.LastPlayed && copy.LastTaught == record.LastTaught;
}

void FoundList::append(int index, const DanceRecord& record)
{
    const auto i = static_cast<size_t>(index);
    DanceRecord& copy = m_copies[i];
    if (!m_copied[i] || !isCopyOf(copy, record)) {
        copy = record;
        m_copied[i] = 1;
    }
    m_rows.push_back(&copy);
}
