#pragma once

#include "database/dancetable.h"
#include "database/databasecontext.h"
#include "session/playedearlier.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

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

    // What the evening has played, as shown to the programmer.
    PlayedEarlier& playedEarlier() { return m_playedEarlier; }
    const PlayedEarlier& playedEarlier() const { return m_playedEarlier; }

    // Display names started this evening, with "Programmer: " lines at changes
    // of programmer; temp.txt mirrors it. At most 401 entries.
    static constexpr int MaxEveningEntries = 401;
    const QStringList& eveningPlayed() const { return m_eveningPlayed; }
    void addEveningPlayed(const QString& entry);
    void setEveningPlayed(QStringList entries);

    // When the first dance of the evening started, as the system writes a time.
    const QString& programStartTime() const { return m_programStartTime; }
    void setProgramStartTime(const QString& time) { m_programStartTime = time; }

    // The database of the first opening of this run; the crossed-out marks belong to it.
    std::optional<DatabaseId> eveningDatabase() const { return m_eveningDatabase; }
    void setEveningDatabase(DatabaseId db) { m_eveningDatabase = db; }
    // True once a database was opened in this run (a table worth writing is loaded).
    bool databaseOpened() const { return m_databaseOpened; }
    void setDatabaseOpened(bool opened) { m_databaseOpened = opened; }

    // The evening is being rebuilt from temp.txt: play steps add no new header.
    bool resuming() const { return m_resuming; }
    void setResuming(bool on) { m_resuming = on; }
    // The program ends itself but the evening must be resumable: keep temp.txt and co.
    bool keepRecoveryFiles() const { return m_keepRecoveryFiles; }
    void setKeepRecoveryFiles(bool on) { m_keepRecoveryFiles = on; }
    // The settings file must not be rewritten at exit.
    bool skipSettingsUpdate() const { return m_skipSettingsUpdate; }
    void setSkipSettingsUpdate(bool on) { m_skipSettingsUpdate = on; }

Q_SIGNALS:
    void dancesReset();
    void databaseChanged(DatabaseId db);
    void programmerChanged(const QString& name);

private:
    DanceTable m_dances;
    PickLists m_pickLists;
    DatabaseId m_database = DatabaseId::International;
    QString m_programmer;
    PlayedEarlier m_playedEarlier;
    QStringList m_eveningPlayed;
    QString m_programStartTime;
    std::optional<DatabaseId> m_eveningDatabase;
    bool m_databaseOpened = false;
    bool m_resuming = false;
    bool m_keepRecoveryFiles = false;
    bool m_skipSettingsUpdate = false;
};
