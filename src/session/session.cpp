/*
 * Holds the evening's state and announces changes of it. The setters store the new value before
 * they emit, so a directly connected slot already reads it, and setting an equal value emits
 * nothing.
 */
#include "session/session.h"

Session::Session(QObject* parent)
    : QObject(parent)
{
}

void Session::setDatabase(DatabaseId db)
{
    if (db == m_database)
        return;
    m_database = db;
    Q_EMIT databaseChanged(db);
}

void Session::setProgrammer(const QString& name)
{
    if (name == m_programmer)
        return;
    m_programmer = name;
    Q_EMIT programmerChanged(name);
}

void Session::notifyDancesReset()
{
    Q_EMIT dancesReset();
}

void Session::addEveningPlayed(const QString& entry)
{
    if (m_eveningPlayed.size() < MaxEveningEntries)
        m_eveningPlayed.append(entry);
}

void Session::setEveningPlayed(QStringList entries)
{
    // Keeps the first 401 entries, just as addEveningPlayed() ignores later ones.
    if (entries.size() > MaxEveningEntries)
        entries.resize(MaxEveningEntries);
    m_eveningPlayed = std::move(entries);
}
