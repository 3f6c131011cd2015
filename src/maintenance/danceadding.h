#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class DanceEditScreen;

// The maintenance screen's three adding modes: one file at a time ("Add
// individual dances"), every new music file of a directory tree ("Add a
// group of dances") and the files dropped on the main window ("Import
// Multiple Selected"). Files are measured and compared with the dances off
// the UI thread; the table changes on the UI thread only.
//
// Owned by DanceEditScreen. UI thread only.
class DanceAdding : public QObject {
    Q_OBJECT
public:
    explicit DanceAdding(DanceEditScreen& screen, QObject* parent = nullptr);
    ~DanceAdding() override;

    // The mode's own opening steps (the screen has set the mode).
    void openSingle();
    void openGroup();
    void openImport(const QStringList& nativePaths, int targetKind, int row);

    // Single add: a file chosen in the file list or the recent list.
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
    // A run is going on: the controls are disabled, the pointer is busy.
    bool running() const { return m_running; }

    // The "&Quit" questions; false: the screen stays open.
    bool mayClose();

    // The help text the "?" button shows.
    static QString helpText();

Q_SIGNALS:
    void changed();

private:
    DanceEditScreen& m_screen;
    QStringList m_importedNames;
    bool m_includeSubfolders = false;
    bool m_retainExact = false;
    bool m_running = false;
};
