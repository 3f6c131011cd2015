/*
 * Keeps a capped list of played entries and emits changed() after an operation alters it. Both
 * ways of adding end in append(), which applies the filter and the limit; the row operations do
 * nothing unless editing is on.
 */
#include "session/playedearlier.h"

#include "database/entrykind.h"

PlayedEarlier::PlayedEarlier(QObject* parent)
    : QObject(parent)
{
}

namespace {

bool isShowOrBlank(const QString& text)
{
    const Entry::Kind kind = Entry::kindOf(text);
    return kind == Entry::Kind::ShownMessage || kind == Entry::Kind::Show || kind == Entry::Kind::Empty;
}

} // namespace

bool PlayedEarlier::add(const QString& text)
{
    // Only the directly preceding entry is compared, and exactly: A, B, A is kept whole, A, A is
    // not.
    if (!m_entries.isEmpty() && m_entries.last() == text)
        return false;
    const bool added = append(text);
    if (added)
        m_everAddedOrEdited = true;
    return added;
}

bool PlayedEarlier::addProgrammerChange(const QString& line)
{
    // This path leaves m_everAddedOrEdited alone, so a programmer line by itself does not count as
    // the evening's beginning.
    return append(line);
}

bool PlayedEarlier::append(const QString& text)
{
    if (isShowOrBlank(text) || count() >= MaxEntries)
        return false;
    m_entries.append(text);
    Q_EMIT changed();
    return true;
}

void PlayedEarlier::clear()
{
    // The editing state and m_everAddedOrEdited survive a clear.
    m_entries.clear();
    Q_EMIT changed();
}

void PlayedEarlier::setEditing(bool on)
{
    if (on)
        m_everAddedOrEdited = true;
    m_editing = on;
}

void PlayedEarlier::setEntry(int row, const QString& text)
{
    if (!m_editing || row < 0 || row >= count() || m_entries[row] == text)
        return;
    m_entries[row] = text;
    Q_EMIT changed();
}

void PlayedEarlier::insertEmptyAfter(int row)
{
    // Row -1 is allowed and puts the empty entry at the top.
    if (!m_editing || row < -1 || row >= count())
        return;
    m_entries.insert(row + 1, QString());
    if (count() > MaxEntries)
        m_entries.removeLast();
    Q_EMIT changed();
}

bool PlayedEarlier::removeIfCleared(int row)
{
    if (!m_editing || row < 0 || row >= count() || !m_entries[row].isEmpty())
        return false;
    m_entries.removeAt(row);
    Q_EMIT changed();
    return true;
}
