/*
 * Keeps a capped list of lines in which both adding methods share append(), and changed() follows
 * an accepted line or a clear.
 */
#include "playback/playedearlier.h"

PlayedEarlier::PlayedEarlier(QObject* parent)
    : QObject(parent)
{
}

namespace {

bool isShowOrBlank(const QString& text)
{
    return text.endsWith(QLatin1String("     .")) || text.startsWith(QLatin1String("SHOW:")) ||
           text.trimmed().isEmpty();
}

} // namespace

bool PlayedEarlier::add(const QString& text)
{
    // Only the last entry is compared: A, A is listed once, but A, B, A stays whole.
    if (!m_entries.isEmpty() && m_entries.last() == text)
        return false;
    return append(text);
}

bool PlayedEarlier::addProgrammerChange(const QString& line)
{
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
    m_entries.clear();
    Q_EMIT changed();
}
