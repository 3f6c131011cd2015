#pragma once

#include "database/dbproblemlog.h"
#include "platform/pathmapper.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

#include <functional>

class AudioEngine;
class Prompts;
struct DanceRecord;

// Renames a dance's music file, moves it to another directory, or both, and
// then points the dance's `Filename` and `Folder` at the new place. Its
// `DisplayName` stays, so the Program, the Holder, playlists and favorites
// keep naming it. The logic of the window "Rename or move a dance on your
// computer": the window shows what this object holds and forwards the
// buttons; the "Update a dance" screen opens it through open().
//
// Threads: every member runs on the UI thread and returns at once. The file
// checks, the rename and the db_probs.txt lines run on a pool thread; their
// outcome comes back on the UI thread, where the messages are shown (through
// Prompts) and the record changes. busy() is true meanwhile and the buttons
// do nothing.
//
// Ownership: the services outlive this object. The record given to open()
// stays valid until closed() (the caller keeps the dance where it is while the
// window is up).
class RenameOrMove : public QObject {
    Q_OBJECT
public:
    // What the calling screen ("Update a dance") does at each step.
    struct Caller {
        // Its directory list's directory (native): the drive list starts on its drive.
        QString directory;
        // Just before the window opens: when the dance's name was edited, the
        // caller runs ApplySelection() and takes the edited name as the
        // reference for its next refill.
        std::function<void()> opening;
        // The caller hides while the window is shown, and shows again when it closes.
        std::function<void()> hide;
        std::function<void()> show;
        // The file now lives at the record's new `Folder` and `Filename`: the
        // caller's directory list moves to `nativeDirectory` and reads its
        // files again; the caller's undo copy takes the new values and it
        // writes the database at once (a crash must not leave the database
        // naming a path that is gone).
        std::function<void(const QString& nativeDirectory)> renamed;
    };

    RenameOrMove(AudioEngine& engine, Prompts& prompts, const PathMapper& paths, const DbProblemLog& log,
                 QObject* parent = nullptr);
    ~RenameOrMove() override;

    // Opens the window on `dance`. Refused while the engine plays or pauses
    // this dance's file; otherwise the engine lets go of it first. A missing
    // file (or one whose name holds "?") is reported and logged, and the
    // window does not open. Does nothing while the window is open or busy.
    void open(DanceRecord& dance, Caller caller);

    // "&Make this change": the target is `nativeDirectory` (the directory
    // list) and `newFileName` (the new-name box).
    void makeChange(const QString& nativeDirectory, const QString& newFileName);
    // "&Quit" (and closing the window): nothing changes.
    void quit();

    bool isOpen() const { return m_open; }
    bool busy() const { return m_busy; }
    // While open: the dance's `Filename` and stored `Folder`, its folder as a
    // native directory, and the native directory of the caller's list.
    QString oldFileName() const;
    QString oldFolder() const;
    QString oldDirectory() const;
    QString callerDirectory() const { return m_caller.directory; }
    // The drives the drive list offers: the path mapper's drive roots and "/".
    QStringList driveRoots() const;

    // The db_probs.txt line that names a missing file.
    static QString missingFileLine(const QString& storedPath);

Q_SIGNALS:
    void opened();
    void closed();
    void busyChanged(bool busy);

private:
    enum class Outcome { Missing, Same, Illegal, TargetExists, OldGone, Refused, Renamed };
    struct Result {
        Outcome outcome = Outcome::Missing;
        bool logWritten = true;
    };

    void run(std::function<Result()> job, std::function<void(const Result&)> then);
    void finishOpen(const Result& result);
    void finishChange(const Result& result, const QString& nativeDirectory, const QString& newFileName,
                      const QString& newPath);
    QString storedFolderOf(const QString& nativeDirectory) const;
    void close();
    void setBusy(bool busy);
    void reportLogFailure(bool logWritten);

    AudioEngine& m_engine;
    Prompts& m_prompts;
    const PathMapper& m_paths;
    const DbProblemLog& m_log;
    DanceRecord* m_dance = nullptr;
    Caller m_caller;
    bool m_open = false;
    bool m_busy = false;
    QFutureWatcher<Result> m_watcher;
    std::function<void(const Result&)> m_then;
};
