/*
 * Keeps the parked entries in one vector and shows a window of it that starts at m_scroll. View
 * rows and list positions differ by m_scroll, and a row showing the more marker hides the entry
 * beneath it, so the methods that hand out, mark or move a row's entry test for the marker first.
 * Changes to the entries or their marks end in finishChange, which limits the scroll position and
 * emits the signals; inserting, appending, moving and removing by position also ask for a save.
 */
#include "queue/holder.h"

#include "database/dancetable.h"
#include "platform/prompts.h"

#include <algorithm>

QString Holder::moreMarker()
{
    return QStringLiteral("    * * * * * * *");
}

QString Holder::fullMessage()
{
    return QStringLiteral("Sorry the Holder is full");
}

QString Holder::clearQuestion()
{
    return QStringLiteral("Are you sure you want to clear the holder?");
}

Holder::Holder(QueueContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

QStringList Holder::texts() const
{
    QStringList out;
    out.reserve(holderSize());
    for (const auto& entry : m_entries)
        out.append(entry.text);
    return out;
}

int Holder::maxScroll() const
{
    // With 10 entries the maximum is 30; with 228 it is 224, which leaves the last four positions
    // in the window.
    return std::max(30, holderSize() - 4);
}

void Holder::setScrollPosition(int p)
{
    p = std::clamp(p, 0, maxScroll());
    // With 4 entries, a step from 0 to 1 gives 1 + 3 >= 4, so p returns to 0 and nothing is
    // emitted.
    if (m_scroll == 0 && p > 0 && p + 3 >= holderSize())
        p = std::max(0, p - 1);
    if (p == m_scroll)
        return;
    m_scroll = p;
    Q_EMIT changed();
}

bool Holder::rowShowsMarker(int r) const
{
    if (r == 0)
        return m_scroll > 0;
    // With 30 entries at scroll 0, 0 + 29 < 30, so row 28 shows the marker in place of entry 28.
    if (r == LastRow)
        return m_scroll + RowCount < holderSize();
    return false;
}

int Holder::positionOfRow(int r) const
{
    if (r < 0 || r > LastRow)
        return -1;
    // The result can lie past the last entry; compare it with holderSize() before using it as an
    // index.
    return m_scroll + r;
}

const ProgramEntry* Holder::entryAtRow(int r) const
{
    if (r < 0 || r > LastRow || rowShowsMarker(r))
        return nullptr;
    const int position = m_scroll + r;
    return position < holderSize() ? &m_entries[static_cast<size_t>(position)] : nullptr;
}

QString Holder::rowText(int r) const
{
    if (rowShowsMarker(r))
        return moreMarker();
    const ProgramEntry* entry = entryAtRow(r);
    return entry ? entry->text : QString();
}

bool Holder::strikeFor(const QString& text) const
{
    if (!Entry::namesDance(Entry::kindOf(text)) || !m_context.currentColours().duplicateWarning)
        return false;
    const int index = m_context.dances.FindDanceByName(text);
    return index < m_context.dances.count() && m_context.dances[index].CrossedOut;
}

void Holder::finishChange(bool save)
{
    // The list may have shrunk, which can lower maxScroll(), so the position is limited before
    // listeners hear of the change.
    m_scroll = std::min(m_scroll, maxScroll());
    Q_EMIT changed();
    if (save)
        Q_EMIT saveDue();
}

bool Holder::InsertIntoHolder(int row, const ProgramEntry& entry)
{
    if (isFull()) {
        m_context.prompts.message(fullMessage());
        return false;
    }
    if (entry.isBlank() || entry.text == moreMarker())
        return false;
    row = std::clamp(row, 0, LastRow);
    // An entry placed at row 0 would vanish under the marker. At scroll 5 the drop goes to row 1
    // instead, list position 6.
    if (row == 0 && rowShowsMarker(0))
        row = 1;
    const int position = std::min(m_scroll + row, holderSize());
    ProgramEntry added = entry;
    added.marked = false;
    // The struck state is worked out afresh from the table, not taken over from the source list.
    added.struck = strikeFor(added.text);
    m_entries.insert(m_entries.begin() + position, std::move(added));
    finishChange(true);
    return true;
}

bool Holder::AppendToHolder(const ProgramEntry& entry)
{
    if (isFull()) {
        m_context.prompts.message(fullMessage());
        return false;
    }
    if (entry.isBlank() || entry.text == moreMarker())
        return false;
    ProgramEntry added = entry;
    added.marked = false;
    added.struck = strikeFor(added.text);
    m_entries.push_back(std::move(added));
    finishChange(true);
    return true;
}

void Holder::RemoveFromHolder(int position)
{
    if (position < 0 || position >= holderSize())
        return;
    m_entries.erase(m_entries.begin() + position);
    finishChange(true);
}

bool Holder::moveWithinHolder(int fromRow, int toRow)
{
    if (!entryAtRow(fromRow))
        return false;
    toRow = std::clamp(toRow, 0, LastRow);
    if (toRow == 0 && rowShowsMarker(0))
        toRow = 1;
    const int from = m_scroll + fromRow;
    ProgramEntry moving = std::move(m_entries[static_cast<size_t>(from)]);
    m_entries.erase(m_entries.begin() + from);
    // holderSize() is already one smaller here. Moving row 0 of A, B, C to row 2 leaves B, C, then
    // inserts at 2 and gives B, C, A.
    const int to = std::min(m_scroll + toRow, holderSize());
    m_entries.insert(m_entries.begin() + to, std::move(moving));
    finishChange(true);
    return true;
}

bool Holder::ClearHolder()
{
    if (!m_context.prompts.askYesNo(clearQuestion()))
        return false;
    clearAll();
    return true;
}

void Holder::clearAll()
{
    m_entries.clear();
    m_scroll = 0;
    finishChange(false);
}

void Holder::toggleMark(int r, bool shift)
{
    if (r < 0 || r > LastRow)
        return;
    const int position = m_scroll + r;
    if (position >= holderSize())
        return;
    auto& entry = m_entries[static_cast<size_t>(position)];
    // An entry hidden under the marker can lose its mark but not gain one.
    if (rowShowsMarker(r) || entry.marked) {
        if (entry.marked) {
            entry.marked = false;
            finishChange(false);
        }
        return;
    }
    int other = -1;
    int others = 0;
    // Counts marks over the whole list, so the other end of a shift range may be scrolled out of
    // view.
    for (int i = 0; i < holderSize(); ++i) {
        if (i != position && m_entries[static_cast<size_t>(i)].marked) {
            other = i;
            ++others;
        }
    }
    entry.marked = true;
    // With position 3 marked, a shift click on position 7 marks 3 to 7; with two others marked,
    // only the clicked entry is added.
    if (shift && others == 1) {
        for (int i = std::min(position, other); i <= std::max(position, other); ++i)
            m_entries[static_cast<size_t>(i)].marked = true;
    }
    finishChange(false);
}

bool Holder::anyMarked() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const ProgramEntry& e) { return e.marked; });
}

void Holder::unmarkAll()
{
    bool any = false;
    for (auto& entry : m_entries) {
        any = any || entry.marked;
        entry.marked = false;
    }
    if (any)
        finishChange(false);
}

void Holder::removeMarked()
{
    // remove_if keeps the order of the entries that stay.
    const auto gone =
        std::remove_if(m_entries.begin(), m_entries.end(), [](const ProgramEntry& e) { return e.marked; });
    if (gone == m_entries.end())
        return;
    m_entries.erase(gone, m_entries.end());
    finishChange(false);
}

void Holder::strikeName(const QString& name)
{
    if (!m_context.currentColours().duplicateWarning || !Entry::namesDance(Entry::kindOf(name)))
        return;
    bool any = false;
    for (auto& entry : m_entries) {
        // Entries already struck are passed over, so a repeated call emits nothing.
        if (entry.text == name && !entry.struck) {
            entry.struck = true;
            any = true;
        }
    }
    if (any)
        finishChange(false);
}

void Holder::renameEntries(const QString& from, const QString& to)
{
    if (from == to || Entry::isEmpty(from))
        return;
    bool any = false;
    for (auto& entry : m_entries) {
        if (entry.isBlank())
            break;
        if (entry.text == from) {
            entry.text = to;
            any = true;
        }
    }
    if (any)
        finishChange(false);
}

void Holder::restoreEntry(const QString& text)
{
    // A full list drops the text silently, unlike InsertIntoHolder, so a restore does not raise a
    // message for each entry.
    if (isFull() || Entry::isEmpty(text))
        return;
    const int index = m_context.dances.FindDanceByName(text);
    const bool known = index < m_context.dances.count();
    const int colour =
        known ? RowLook::colourOf(m_context.dances[index], m_context.currentColours()) : m_context.typeOneColour();
    ProgramEntry entry(text, colour);
    entry.struck = strikeFor(text);
    m_entries.push_back(std::move(entry));
    finishChange(false);
}
