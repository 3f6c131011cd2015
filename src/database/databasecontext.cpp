/*
 * Keeps pick lists free of empty values and repeats, and builds paths inside the program
 * directory.
 */
#include "database/databasecontext.h"

#include <QDir>

void PickLists::clear()
{
    m_countries.clear();
    m_choreographers.clear();
    m_countryKeys.clear();
    m_choreographerKeys.clear();
}

void PickLists::setCountries(const QStringList& values)
{
    m_countries.clear();
    m_countryKeys.clear();
    for (const QString& value : values)
        add(m_countries, m_countryKeys, value);
}

void PickLists::add(QStringList& list, QSet<QString>& keys, const QString& value)
{
    if (value.isEmpty())
        return;
    // Most values repeat exactly: look them up before folding the case.
    if (keys.contains(value))
        return;
    QString key = value.toCaseFolded();
    if (keys.contains(key))
        return;
    // Both forms are stored: after Israel, the set holds israel and Israel, so a second Israel is
    // found without folding and ISRAEL is found after it.
    keys.insert(std::move(key));
    keys.insert(value);
    list.append(value);
}

QString DatabaseContext::filePath(const QString& name) const
{
    return QDir(programDir).filePath(name);
}
