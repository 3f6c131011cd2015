#pragma once

#include "database/dancetable.h"
#include "database/databasecontext.h"

#include <QObject>
#include <QString>

// The run state of one evening: what the main window owns in the user's eyes.
// Subsystems hold a reference to it (or to the parts they need); there is
// exactly one per running player, and tests make their own.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QObject* parent = nullptr);

    DanceTable& dances() { return m_dances; }
    const DanceTable& dances() const { return m_dances; }
    PickLists& pickLists() { return m_pickLists; }
    const PickLists& pickLists() const { return m_pickLists; }

    DatabaseId database() const { return m_database; }
    void setDatabase(DatabaseId db);
    const QString& programmer() const { return m_programmer; }
    void setProgrammer(const QString& name);

    // The table was replaced or reordered (load, restore, sort).
    void notifyDancesReset();

Q_SIGNALS:
    void dancesReset();
    void databaseChanged(DatabaseId db);
    void programmerChanged(const QString& name);

private:
    DanceTable m_dances;
    PickLists m_pickLists;
    DatabaseId m_database = DatabaseId::International;
    QString m_programmer;
};
