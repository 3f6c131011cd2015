#pragma once

#include "database/databasefiles.h"

#include <QString>

// The steps of the evening that start-up, the chooser, a database opening and
// shutdown take at their fixed moments. The evening implements them; tests
// record them. All calls come on the UI thread.
class RunSteps {
public:
    virtual ~RunSteps() = default;

    // Before the settings are read: the hall's usual sound (the first tone preset).
    virtual void prepareEvening() = 0;
    // The captions, colours, ranges and options of a database, before it is loaded.
    virtual void applyDatabaseLook(DatabaseId db) = 0;
    // The pause between dances (seconds, as the settings hold it).
    virtual void applyPause(const QString& seconds) = 0;
    // Applies the current choices to fill the Selector.
    virtual void applySelection() = 0;
    virtual void superClear() = 0;
    // Once per run, after the first database is chosen: the reverb reminder.
    virtual void remindReverb() = 0;
    // The settings that act at the end of start-up (repertoire boxes, search
    // mode, tone, the sequencer's options and clock).
    virtual void finishStartUp() = 0;

    // A resumed evening: the player shows its state, the Program and the Holder
    // come back from their files, the Dance Hall Display from mon2.txt.
    virtual void refreshPlayerPanel() = 0;
    virtual void restoreQueues() = 0;
    virtual void placeDisplayFromFile() = 0;

    // The Dance Hall Display: shown when its setting is on, brought to the
    // front after a database opened, hidden at exit.
    virtual void showDisplayIfOn() = 0;
    virtual void bringDisplayToFront() = 0;
    virtual void closeDisplay() = 0;

    // The evening's program log, written at a normal exit.
    virtual void writeProgramLog() = 0;
    // Waits until the recovery files written in the background are on disk,
    // before shutdown deletes them (a late write would bring them back).
    virtual void finishRecoveryWrites() = 0;
};
