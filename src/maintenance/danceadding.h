#pragma once

#include "maintenance/addrun.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AddRunner;
class DanceEditScreen;
class SingleAdd;

// The maintenance screen's three adding modes: one file at a time ("Add
// individual dances"), every new music file of a directory tree ("Add a
// group of dances") and the files dropped on the main window ("Import
// Multiple Selected"). Files are measured and compared with the dances off
// the UI thread; the table changes on the UI thread only.
//
// Lengths are always measured with the engine's own length code on a pool
// thread, whether or not a dance plays; the engine itself is never used. A
// file whose length cannot be measured is added with Duration 0 (the length
// the update screen and the duplicate test measure again) and reported with
// the defaulted-duration messages, which point the user to the recheck.
//
// Owned by DanceEditScreen. UI thread only. While a file is looked at or a
// run goes on, busy() is true and the add button waits (a press does
// nothing); the answers come back through the event loop.
class DanceAdding : public QObject {
    Q_OBJECT
public:
    explicit DanceAdding(DanceEditScreen& screen, QObject* parent = nullptr);
    ~DanceAdding() override;

    // The mode's own opening steps (the screen has set the mode).
    void openSingle();
    void openGroup();
    // `targetKind`: DanceEditScreen::DropTarget as a number; `row`: the view
    // row of the drop (Program, Holder or playlist).
    void openImport(const QStringList& nativePaths, int targetKind, int row);

    // Single add: a file chosen in the file list or the recent list (empty:
    // the list lost its choice).
    void fileChosen(const QString& fileName);
    // The add button of every adding mode.
    void addButton();
    // "Include &Subfolders" and "Retain &Exact Duplicates".
    void setIncludeSubfolders(bool on);
    bool includeSubfolders() const { return m_includeSubfolders; }
    void setRetainExactDuplicates(bool on);
    bool retainExactDuplicates() const { return m_retainExact; }
    // The directory list moved (group add: the prompt and the changed mark).
    void directoryChanged();
    // The imported files (names, sorted) the list shows.
    const QStringList& importedNames() const { return m_importedNames; }
    QString addButtonCaption() const;
    QString hintText() const;
    // The hint box: yellow in 11-point type while "Include &Subfolders" is
    // ticked, else RGB(100,200,255) in the screen's own size (0).
    int hintBackground() const;
    int hintPointSize() const;
    // A run is going on: the controls are disabled, the pointer is busy.
    bool running() const;
    // A file or a run is being worked on off the UI thread.
    bool busy() const;
    // Files of the run looked at, of all its files.
    int filesDone() const;
    int filesTotal() const;
    // Cancel during a run: it stops after the current file; what was added stays.
    void cancelRun();

    // The "&Quit" questions; false: the screen stays open.
    bool mayClose();

    // The help text the "?" button shows.
    static QString helpText();

    // The length measurer (the engine's length code unless a test sets its own).
    void setMeasure(AddRun::Measure measure) { m_measure = std::move(measure); }

Q_SIGNALS:
    void changed();
    // "&Quit" should get the focus.
    void quitFocusRequested();
    // The file list should read its directory again.
    void fileListRefreshRequested();
    // A file check or a run ended (the window and the tests wait for it).
    void idle();

private:
    void resetState();
    void groupAddButton();
    void continueGroupAdd(int listedFiles);
    void runFinished(int added, bool import);

    DanceEditScreen& m_screen;
    AddRun::Measure m_measure;
    std::unique_ptr<SingleAdd> m_single;
    std::unique_ptr<AddRunner> m_runner;
    bool m_includeSubfolders = false;
    bool m_retainExact = false;
    bool m_listing = false; // the group add's directory is being counted
    int m_generation = 0;   // a closing makes the count on its way stale

    QStringList m_importedNames;
    QStringList m_importPaths;
    int m_target = 0;
    int m_row = 0;
    bool m_directoryChanged = true;
    bool m_backupAsked = false;
};
