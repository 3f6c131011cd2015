#pragma once

#include <QString>

// What start-up, the chooser and shutdown ask of the windows: which window
// shows, its title and labels, the busy cursor, and the end of the process.
// The logic decides *when*; the shell does the showing. All calls come on
// the UI thread.
class Shell {
public:
    virtual ~Shell() = default;

    virtual void showStartingUp(bool visible) = 0;
    virtual void showMainWindow(bool visible) = 0;
    virtual bool mainWindowVisible() const = 0;
    virtual void setMainTitle(const QString& title) = 0;
    virtual void setProgrammerLabel(const QString& text) = 0;
    virtual void setChangeDatabaseEnabled(bool enabled) = 0;
    virtual void setBusy(bool busy) = 0;
    // Opens the Setup screen (the first setup: no database has a nickname).
    virtual void showSetupScreen() = 0;
    // Closes the main window at the end of a shutdown, without its questions.
    virtual void closeMainWindow() = 0;

    // Ends the process with `code` once control returns to the event loop;
    // no file is written on the way.
    virtual void endProcess(int code) = 0;
};
