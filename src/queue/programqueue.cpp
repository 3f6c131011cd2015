/*
 * Holds the Program as a fixed array of visible rows and an overflow list that continues below the
 * last row. Operations check their input, then open a Scope and edit the rows; when the outermost
 * Scope closes, endChange applies the row rules, compares with the copies taken and emits the
 * signals. Inserting into full rows pushes the last row to the front of the overflow, and
 * removeRow draws the overflow's front back up, so the order across both holds. Strikes and dance
 * colours are looked up in the table through record().
 */
#include "queue/programqueue.h"

#include "database/dancetable.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/prompts.h"

#include <algorithm>

namespace {

const ProgramEntry& blankEntry()
{
    static const ProgramEntry blank;
    return blank;
}

// The SHOW-after-STOP rule reads "STOP" with trailing blanks ignored.
bool isStopIgnoringTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return Entry::kindOf(text.left(end)) == Entry::Kind::Stop;
}

// The overflow keeps text and colour only.
ProgramEntry overflowCopy(const ProgramEntry& entry)
{
    return ProgramEntry(entry.text, entry.colour);
}

} // namespace

QString ProgramQueue::fullMessage()
{
    return QStringLiteral("You have hit the maximum of 229 dances in the queue.  Please wait for some dances to be "
                          "played before queuing any more");
}

QString ProgramQueue::clearQuestion()
{
    return QStringLiteral("Are you sure you want to clear the program list?");
}

QString ProgramQueue::notInDatabaseNotice(const QString& text)
{
    return text + QStringLiteral(" not contained in database.\r\nTo play, add again to database.");
}

QString ProgramQueue::showAfterStopNotice()
{
    return QStringLiteral("SHOW msg can't follow STOP; \r\nmoved your SHOW msg up");
}

QString ProgramQueue::placedAtBottomNotice()
{
    return QStringLiteral("We placed your dance at bottom of the visible Program Queue.  All later dances have been "
                          "pushed down");
}

ProgramQueue::ProgramQueue(QueueContext context, QObject* parent)
    : QObject(parent)
    , m_context(std::move(context))
{
}

// --- Scope ---------------------------------------------------------------------

ProgramQueue::Scope::Scope(ProgramQueue& queue, bool save)
    : m_queue(queue)
{
    m_queue.beginChange(save);
}

ProgramQueue::Scope::~Scope()
{
    m_queue.endChange();
}

void ProgramQueue::beginChange(bool save)
{
    // Only the first Scope to open takes the copies; a nested one must not replace them with a
    // half-finished state.
    if (m_depth++ == 0) {
        m_rowsBefore = m_rows;
        m_overflowBefore = m_overflow;
        m_saveDue = false;
    }
    // One request at any depth is enough; a nested Scope that passes false does not cancel it.
    m_saveDue = m_saveDue || save;
}

void ProgramQueue::endChange()
{
    if (--m_depth > 0)
        return;
    applyRules();
    // Entries compare by text, colour, mark and strike, so a new mark alone counts as a change,
    // while rows that end up as they were emit no changed().
    const bool changedRows = m_overflow != m_overflowBefore || m_rows != m_rowsBefore;
    const bool save = m_saveDue;
    // Read and cleared before the signals, because a slot may open a Scope and start its own
    // request.
    m_saveDue = false;
    m_overflowBefore.clear();
    if (changedRows)
        Q_EMIT changed();
    if (save)
        Q_EMIT saveDue();
}

void ProgramQueue::applyRules()
{
    // A swap or a removal changes other rows' texts, so look again until
    // nothing moves. Each pass removes a row or moves a message up, so this ends.
    for (int guard = 0; guard < 4 * Capacity; ++guard) {
        // The scan restarts from row 0 after each move. STOP, STOP, SHOW: becomes STOP, SHOW:,
        // STOP and then SHOW:, STOP, STOP in two passes.
        bool again = false;
        for (int r = 0; r < RowCount && !again; ++r) {
            auto& entry = m_rows[static_cast<size_t>(r)];
            if (entry.isBlank())
                continue;
            if (entry.kind() == Entry::Kind::ShownMessage) {
                removeRow(r);
                again = true;
            } else if (r > 0 && entry.kind() == Entry::Kind::Show &&
                       isStopIgnoringTrailingBlanks(m_rows[static_cast<size_t>(r - 1)].text)) {
                std::swap(m_rows[static_cast<size_t>(r - 1)], entry);
                m_context.notices.noticeOn(showAfterStopNotice(), true);
                m_context.notices.startNoticeTimer();
                again = true;
            }
        }
        if (!again)
            break;
    }
    const int typeTwo = m_context.typeTwoColour();
    for (int r = 0; r < RowCount; ++r) {
        auto& entry = m_rows[static_cast<size_t>(r)];
        // Compares texts by row number, so a row that received a neighbour's entry is looked up
        // again. A row with the same text keeps its strike, which lets the flag set by strikeName
        // stand.
        if (entry.text == m_rowsBefore[static_cast<size_t>(r)].text)
            continue;
        if (entry.kind() == Entry::Kind::Show)
            entry.colour = typeTwo;
        entry.struck = strikeFor(entry);
    }
}

bool ProgramQueue::strikeFor(const ProgramEntry& entry) const
{
    if (!Entry::namesDance(entry.kind()) || !m_context.currentColours().duplicateWarning)
        return false;
    const DanceRecord* dance = record(entry.text);
    return dance && dance->CrossedOut;
}

const DanceRecord* ProgramQueue::record(const QString& text) const
{
    // Special entries and messages are never looked up (a failed lookup costs a pass over the table).
    if (!Entry::namesDance(Entry::kindOf(text)))
        return nullptr;
    const int index = m_context.dances.FindDanceByName(text);
    // An index not below count() means the name is not in the table; callers get nullptr and must
    // test for it.
    return index < m_context.dances.count() ? &m_context.dances[index] : nullptr;
}

// --- State -----------------------------------------------------------------------

const ProgramEntry& ProgramQueue::row(int r) const
{
    if (r < 0 || r >= RowCount)
        return blankEntry();
    return m_rows[static_cast<size_t>(r)];
}

bool ProgramQueue::isOccupied(int r) const
{
    return !row(r).isBlank();
}

int ProgramQueue::lastOccupied() const
{
    // Searches from the bottom, so a blank row between occupied ones would still count in
    // occupiedRows() and count().
    for (int r = LastRow; r >= 0; --r)
        if (isOccupied(r))
            return r;
    return -1;
}

int ProgramQueue::occupiedRows() const
{
    return lastOccupied() + 1;
}

int ProgramQueue::count() const
{
    return occupiedRows() + static_cast<int>(m_overflow.size());
}

QStringList ProgramQueue::texts() const
{
    QStringList out;
    for (const auto& entry : m_rows)
        if (!entry.isBlank())
            out.append(entry.text);
    for (const auto& entry : m_overflow)
        out.append(entry.text);
    return out;
}

int ProgramQueue::danceColour(const QString& text) const
{
    const DanceRecord* dance = record(text);
    return dance ? RowLook::colourOf(*dance, m_context.currentColours()) : ProgramEntry::NoColour;
}

// STOP and SHOW: take the type-two colour, other special entries none, and the rest their dance's
// colour, or NoColour when the table lacks it. The strike is left false for the caller to set.
ProgramEntry ProgramQueue::entryFor(const QString& text) const
{
    const Entry::Kind kind = Entry::kindOf(text);
    if (kind == Entry::Kind::Stop || kind == Entry::Kind::Show)
        return ProgramEntry(text, m_context.typeTwoColour());
    if (Entry::isSpecial(kind) || kind == Entry::Kind::Empty)
        return ProgramEntry(text);
    return ProgramEntry(text, danceColour(text));
}

bool ProgramQueue::passesNameCheck(const QString& text) const
{
    const Entry::Kind kind = Entry::kindOf(text);
    return kind == Entry::Kind::Empty || Entry::isSpecial(kind) || m_context.dances.contains(text);
}

void ProgramQueue::refuseName(const QString& text) const
{
    m_context.notices.noticeOn(notInDatabaseNotice(text), true);
    m_context.notices.startNoticeTimer();
}

// --- Row moves ---------------------------------------------------------------------

int ProgramQueue::fallUp(int r)
{
    // Swaps the entry up past blank rows: placed at row 10 with rows 0 to 4 occupied, it ends at
    // row 5.
    while (r > 0 && m_rows[static_cast<size_t>(r - 1)].isBlank() && !m_rows[static_cast<size_t>(r)].isBlank()) {
        std::swap(m_rows[static_cast<size_t>(r - 1)], m_rows[static_cast<size_t>(r)]);
        --r;
    }
    return r;
}

// The pushed row plays before the rest of the overflow, so it goes to the front. The row is left
// blank for the caller to fill, and its mark and strike are lost.
void ProgramQueue::pushRowToOverflowFront(int r)
{
    auto& entry = m_rows[static_cast<size_t>(r)];
    m_overflow.insert(m_overflow.begin(), overflowCopy(entry));
    entry = ProgramEntry();
}

void ProgramQueue::removeRow(int r)
{
    for (int i = r; i < LastRow; ++i)
        m_rows[static_cast<size_t>(i)] = std::move(m_rows[static_cast<size_t>(i + 1)]);
    // Blanked explicitly: its entry has moved up, or for r = LastRow is the one being removed. The
    // free row is what lets refillRows draw on the overflow.
    m_rows[LastRow] = ProgramEntry();
    refillRows();
}

// When the rows are full, the old last row goes to the overflow and the new entry takes its place,
// so it plays before the overflow entries. Capacity is not tested here: AppendToProgram and
// QueueForTeaching test it first, and a refill only moves an entry already counted.
void ProgramQueue::appendUnchecked(const ProgramEntry& entry)
{
    ProgramEntry added = entry;
    added.marked = false;
    added.struck = strikeFor(added);
    const int k = lastOccupied();
    if (k < LastRow) {
        m_rows[static_cast<size_t>(k + 1)] = std::move(added);
        return;
    }
    pushRowToOverflowFront(LastRow);
    m_rows[LastRow] = std::move(added);
}

// --- Operations -----------------------------------------------------------------------

bool ProgramQueue::AppendToProgram(const ProgramEntry& entry)
{
    if (entry.isBlank())
        return false;
    if (count() >= Capacity) {
        m_context.prompts.message(fullMessage());
        return false;
    }
    Scope scope(*this, false);
    appendUnchecked(entry);
    return true;
}

bool ProgramQueue::InsertIntoProgram(int row, const ProgramEntry& entry)
{
    if (entry.isBlank())
        return false;
    // Both refusals come before the Scope, so a rejected entry changes no row and emits no signal.
    if (!passesNameCheck(entry.text)) {
        refuseName(entry.text);
        return false;
    }
    if (count() >= Capacity) {
        m_context.prompts.message(fullMessage());
        return false;
    }
    row = std::clamp(row, 0, LastRow);
    Scope scope(*this, true);
    // The shift below overwrites the last row, so its entry must go to the overflow first.
    if (isOccupied(LastRow))
        pushRowToOverflowFront(LastRow);
    for (int i = LastRow; i > row; --i)
        m_rows[static_cast<size_t>(i)] = std::move(m_rows[static_cast<size_t>(i - 1)]);
    ProgramEntry added = entry;
    added.marked = false;
    added.struck = strikeFor(added);
    m_rows[static_cast<size_t>(row)] = std::move(added);
    fallUp(row);
    return true;
}

bool ProgramQueue::queueFromRowBox(const ProgramEntry& entry)
{
    // Asking for the last row means the end of the visible list, because the entry falls up over
    // free rows. If LastRow is occupied afterwards, the entry has no free row below it and the
    // notice appears.
    if (!InsertIntoProgram(LastRow, entry))
        return false;
    if (isOccupied(LastRow)) {
        m_context.notices.noticeOn(placedAtBottomNotice(), true);
        m_context.notices.startNoticeTimer();
    }
    return true;
}

bool ProgramQueue::MoveWithinProgram(int from, int to)
{
    if (from < 0 || from > LastRow || !isOccupied(from))
        return false;
    const QString text = row(from).text;
    if (!passesNameCheck(text)) {
        refuseName(text);
        return false;
    }
    to = std::clamp(to, 0, LastRow);
    Scope scope(*this, true);
    ProgramEntry moving = std::move(m_rows[static_cast<size_t>(from)]);
    // Only the rows between the two places shift. From 2 to 5, rows 3 to 5 move up and the entry
    // lands at 5; from 5 to 2, rows 2 to 4 move down.
    if (from < to) {
        for (int i = from; i < to; ++i)
            m_rows[static_cast<size_t>(i)] = std::move(m_rows[static_cast<size_t>(i + 1)]);
    } else {
        for (int i = from; i > to; --i)
            m_rows[static_cast<size_t>(i)] = std::move(m_rows[static_cast<size_t>(i - 1)]);
    }
    m_rows[static_cast<size_t>(to)] = std::move(moving);
    fallUp(to);
    return true;
}

void ProgramQueue::move_up_queue(int starting_at)
{
    if (starting_at < 0 || starting_at > LastRow)
        return;
    Scope scope(*this, true);
    removeRow(starting_at);
}

void ProgramQueue::RefillFromOverflow()
{
    // Moves one entry per call and needs the last row free, so appendUnchecked below cannot push
    // anything back and occupiedRows() is a valid row.
    if (m_overflow.empty() || isOccupied(LastRow))
        return;
    Scope scope(*this, false);
    ProgramEntry next = std::move(m_overflow.front());
    m_overflow.erase(m_overflow.begin());
    if (next.kind() == Entry::Kind::Announcements) {
        appendUnchecked(next); // keeps the colour it had
    } else if (Entry::isSpecial(next.kind())) {
        appendUnchecked(entryFor(next.text));
    } else {
        if (next.colour == ProgramEntry::NoColour)
            next.colour = danceColour(next.text);
        // The overflow stores no strike, so it is looked up as the entry becomes visible.
        next.struck = strikeFor(next);
        m_rows[static_cast<size_t>(occupiedRows())] = std::move(next);
    }
}

void ProgramQueue::refillRows()
{
    while (!isOccupied(LastRow) && !m_overflow.empty())
        RefillFromOverflow();
}

void ProgramQueue::insertTopRow(const QString& text)
{
    // Only an empty text is refused here; the name and the capacity are not checked, and no save
    // is requested.
    if (Entry::isEmpty(text))
        return;
    Scope scope(*this, false);
    if (isOccupied(LastRow))
        pushRowToOverflowFront(LastRow);
    for (int i = LastRow; i > 0; --i)
        m_rows[static_cast<size_t>(i)] = std::move(m_rows[static_cast<size_t>(i - 1)]);
    ProgramEntry entry = entryFor(text);
    entry.struck = strikeFor(entry);
    m_rows[0] = std::move(entry);
}

void ProgramQueue::up_em_overflow(int from_where)
{
    if (from_where < 0 || from_where >= static_cast<int>(m_overflow.size()))
        return;
    Scope scope(*this, false);
    m_overflow.erase(m_overflow.begin() + from_where);
}

bool ProgramQueue::ClearProgram()
{
    if (!m_context.prompts.askYesNo(clearQuestion()))
        return false;
    clearAll();
    return true;
}

void ProgramQueue::clearAll()
{
    Scope scope(*this, false);
    m_rows.fill(ProgramEntry());
    m_overflow.clear();
}

bool ProgramQueue::QueueForTeaching(const ProgramEntry& dance, std::optional<int> fromRow)
{
    if (dance.isBlank() || Entry::isSpecial(dance.kind()))
        return false;
    if (!m_context.dances.contains(dance.text)) {
        refuseName(dance.text);
        return false;
    }
    // The row must still show this dance; otherwise, or for a row out of range, the dance counts
    // as coming from elsewhere and nothing is removed.
    const bool fromProgram = fromRow && row(*fromRow).text == dance.text;
    // A STOP and the dance add two entries; a dance moved from its row is already counted, so only
    // the STOP is new.
    if (count() + (fromProgram ? 1 : 2) > Capacity) {
        m_context.prompts.message(fullMessage());
        return false;
    }
    Scope scope(*this, true);
    if (fromProgram)
        removeRow(*fromRow);
    // Frees the last two rows for the STOP and the dance. The lower row is pushed first, so rows
    // X, Y stand as X, Y at the front of the overflow.
    if (isOccupied(LastRow))
        pushRowToOverflowFront(LastRow);
    if (isOccupied(LastRow - 1))
        pushRowToOverflowFront(LastRow - 1);
    appendUnchecked(entryFor(Entry::Stop));
    ProgramEntry added = dance;
    if (added.colour == ProgramEntry::NoColour)
        added.colour = danceColour(added.text);
    added.marked = false;
    added.struck = strikeFor(added);
    m_rows[LastRow] = std::move(added);
    fallUp(LastRow);
    const int index = m_context.dances.FindDanceByName(dance.text);
    // The name was found in the table above, so it has an index. The date is stored as midnight
    // marked UTC, without a time of day.
    m_context.dances[index].LastTaught = QDateTime(m_context.clock.today(), QTime(0, 0), Qt::UTC);
    return true;
}

// --- Marking --------------------------------------------------------------------------------

void ProgramQueue::toggleMark(int r, bool shift)
{
    if (!isOccupied(r))
        return;
    Scope scope(*this, false);
    auto& entry = m_rows[static_cast<size_t>(r)];
    if (entry.marked) {
        entry.marked = false;
        return;
    }
    int other = -1;
    int others = 0;
    for (int i = 0; i < RowCount; ++i) {
        if (i != r && m_rows[static_cast<size_t>(i)].marked) {
            other = i;
            ++others;
        }
    }
    entry.marked = true;
    // With row 3 marked, a shift click on row 7 marks 3 to 7, skipping blank rows; with two others
    // marked, only row 7 is added.
    if (shift && others == 1) {
        for (int i = std::min(r, other); i <= std::max(r, other); ++i)
            if (isOccupied(i))
                m_rows[static_cast<size_t>(i)].marked = true;
    }
}

bool ProgramQueue::anyMarked() const
{
    return std::any_of(m_rows.begin(), m_rows.end(), [](const ProgramEntry& e) { return e.marked; });
}

void ProgramQueue::unmarkAll()
{
    Scope scope(*this, false);
    for (auto& entry : m_rows)
        entry.marked = false;
}

void ProgramQueue::removeMarkedRows()
{
    Scope scope(*this, false);
    // Gathers the remaining rows at the top in their old order; blank rows are sorted out with the
    // marked ones, then the tail is blanked.
    auto kept = std::stable_partition(m_rows.begin(), m_rows.end(),
                                      [](const ProgramEntry& e) { return !e.marked && !e.isBlank(); });
    std::fill(kept, m_rows.end(), ProgramEntry());
}

void ProgramQueue::strikeName(const QString& name)
{
    if (!m_context.currentColours().duplicateWarning)
        return;
    Scope scope(*this, false);
    // Only the visible rows are struck; an overflow entry has its strike looked up when it moves
    // up.
    for (auto& entry : m_rows)
        if (entry.text == name && Entry::namesDance(entry.kind()))
            entry.struck = true;
}

void ProgramQueue::renameEntries(const QString& from, const QString& to)
{
    if (from == to || Entry::isEmpty(from))
        return;
    Scope scope(*this, false);
    for (auto& entry : m_rows) {
        if (entry.isBlank())
            break;
        // The colour and mark stay. The strike is looked up under the new name when the Scope
        // ends, so it is lost if the table does not yet hold `to`.
        if (entry.text == from)
            entry.text = to;
    }
    for (auto& entry : m_overflow) {
        if (entry.isBlank())
            break;
        if (entry.text == from)
            entry.text = to;
    }
}

// --- Restoring ----------------------------------------------------------------------------------

void ProgramQueue::restoreRow(int r, const QString& text)
{
    if (r < 0 || r > LastRow || Entry::isEmpty(text))
        return;
    Scope scope(*this, false);
    ProgramEntry entry = entryFor(text);
    entry.struck = strikeFor(entry);
    m_rows[static_cast<size_t>(r)] = std::move(entry);
    fallUp(r);
}

void ProgramQueue::restoreOverflow(const QString& text)
{
    if (Entry::isEmpty(text) || static_cast<int>(m_overflow.size()) >= MaxOverflow)
        return;
    // A row the rules removed while restoring leaves room in the rows.
    if (!isOccupied(LastRow)) {
        restoreRow(occupiedRows(), text);
        return;
    }
    Scope scope(*this, false);
    // Text only: RefillFromOverflow looks up the colour and strike when the entry reaches a row.
    m_overflow.emplace_back(text);
}
