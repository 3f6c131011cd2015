#pragma once

#include "database/databasefiles.h"

#include <QSet>
#include <QString>
#include <QStringList>

class Clock;
class Notices;
class Prompts;

// Country and choreographer lists of the Selector (and the tabular view's pick
// lists). The loader adds to them; it never empties them. Case-insensitive.
class PickLists {
public:
    // Adds `value` unless empty or already present in any letter case.
    void addCountry(const QString& value) { add(m_countries, m_countryKeys, value); }
    void addChoreographer(const QString& value) { add(m_choreographers, m_choreographerKeys, value); }
    const QStringList& countries() const { return m_countries; }
    const QStringList& choreographers() const { return m_choreographers; }
    // Replaces the countries (and regions) with `values`, each added as above.
    void setCountries(const QStringList& values);
    void clear();

private:
    static void add(QStringList& list, QSet<QString>& keys, const QString& value);
    QStringList m_countries;
    QStringList m_choreographers;
    QSet<QString> m_countryKeys;
    QSet<QString> m_choreographerKeys;
};

// What the database operations need from the rest of the program.
struct DatabaseContext {
    QString programDir; // every database file lives here
    DatabaseId database = DatabaseId::International;
    Prompts& prompts;
    Notices& notices;
    const Clock& clock;

    QString filePath(const QString& name) const;
    QString databasePath() const { return filePath(DatabaseFiles::fileName(database)); }
    QString backupPath() const { return filePath(DatabaseFiles::backupName(database)); }
    QString backoutPath() const { return filePath(DatabaseFiles::backoutName(database)); }
    QString problemLogPath() const { return filePath(QString::fromLatin1(DatabaseFiles::ProblemLogName)); }
};
