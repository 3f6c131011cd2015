#pragma once

#include "database/databasefiles.h"

#include <QString>

// What start-up, the chooser and shutdown ask of the main window and of the
// subsystems around it. The logic decides *when*; the shell does the showing.
// Hooks for parts that later subsystems own do nothing by default. All calls
// come on the UI thread.
class Shell {
public:
    virtual ~Shell() = default;

    // Windows.
    virtual void showStartingUp(bool visible) = 0;
    virtual void showMainWindow(bool visible) = 0;
    virtual bool mainWindowVisible() const = 0;
    virtual void setMainTitle(const QString& title) = 0;
    virtual void setProgrammerLabel(const QString& text) = 0;
    virtual void setChangeDatabaseEnabled(bool enabled) = 0;
    virtual void setBusy(bool busy) { static_cast<void>(busy); }

    // Ends the process with `code` once control returns to the event loop;
    // no file is written on the way.
    virtual void endProcess(int code) = 0;

    // The main window's fixed look, today's date, the clock; Selector defaults.
    virtual void prepareMainWindow() {}
    // The captions, colours and ranges of a database, before it is loaded.
    virtual void applyDatabaseLook(DatabaseId db) { static_cast<void>(db); }
    // The pause between dances (seconds, as the settings hold it).
    virtual void applyPause(const QString& seconds) { static_cast<void>(seconds); }
    virtual void applyColourScheme() {}
    virtual void applyPanelColours() {}
    // Applies the current choices to fill the Selector.
    virtual void applySelection() {}
    virtual void superClear() {}
    virtual void refreshPlayerPanel() {}
    // The Program and the Holder from queue.txt and holder.txt.
    virtual void restoreQueues() {}
    // The Dance Hall Display: placed from mon2.txt, shown when its setting is on.
    virtual void placeDisplayFromFile() {}
    virtual void showDisplayIfOn() {}
    virtual void bringDisplayToFront() {}
    virtual void rememberDisplayState() {}
    virtual void closeDisplay() {}
    // The mouse-wheel routing of the main window.
    virtual void installWheelHook() {}
    virtual void removeWheelHook() {}
    // Once per run, after the first database is chosen: the reverb reminder.
    virtual void remindReverb() {}
    // The first setup: the Setup screen opens and saves its values.
    virtual void openSetupAndSave() {}
    // The remaining settings that act at the end of start-up (year sliders,
    // menu ticks, repertoire boxes, CD drive, tone, country list, drag icon).
    virtual void finishStartUp() {}
    // The evening's program log, written at a normal exit.
    virtual void writeProgramLog() {}
    // True when the playlist editor holds edits not saved yet.
    virtual bool playlistHasUnsavedEdits() const { return false; }
    virtual void showPlaylistEditor() {}
};
