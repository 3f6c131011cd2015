#pragma once

#include "platform/backgroundwriter.h"
#include "platform/programdirectory.h"

#include <QMetaObject>
#include <QStringList>

#include <functional>

class Holder;
class ProgramQueue;

// The recovery files of the two lists: "queue.txt" (the Program in play
// order) and "holder.txt" (the Holder), one entry text per line, Windows-1252
// with CR LF, no colours or marks. They are rewritten while the programmer
// works, read once at start-up, and deleted by a normal exit (the shutdown
// code does that).
//
// Each file is written to a temporary file and renamed over the old one, so a
// crash or kill during a write leaves the previous complete file. Besides the
// lists' save moments (saveDue), any change of the entries' texts is written
// at once, so that a crash loses no added, removed or moved entry. The writes
// run on a writer thread (the UI thread only takes the lists' lines); a burst
// of changes costs one write of the newest lines. flush() waits for them, as
// the destructor does.
// UI thread only; the lists must outlive this object.
class QueueFiles {
public:
    static constexpr const char* QueueFileName = "queue.txt";
    static constexpr const char* HolderFileName = "holder.txt";

    // Connects the lists' saveDue() signals to SaveQueueFiles(), and their
    // changed() signals to a save when the files' lines differ from the last written.
    QueueFiles(ProgramDirectory directory, ProgramQueue& program, Holder& holder);
    ~QueueFiles();
    QueueFiles(const QueueFiles&) = delete;
    QueueFiles& operator=(const QueueFiles&) = delete;

    // Rewrites both files from scratch, then calls the display-position hook
    // (the hall display writes "mon2.txt" at the same moment while it is
    // shown). Does nothing while LoadQueueFiles() runs or writes are held, and
    // then returns false. The files are written on the writer thread; a file
    // that could not be written keeps its previous content and is written
    // again at the next change.
    bool SaveQueueFiles();
    // Returns once every write asked for so far is on disk (or failed). Shutdown
    // calls it before it deletes the files; tests call it before reading them.
    void flush();
    // The thread that writes the recovery files; the display's place (mon2.txt)
    // goes through it too.
    BackgroundFileWriter& writer() { return m_writer; }
    // Restores both lists from the files, once at start-up after the
    // database is loaded: empties the lists, reads "queue.txt" then
    // "holder.txt". Colours come from the dances named; the row rules run as
    // each Program row is set. A missing file leaves its list empty; a
    // damaged file (first bytes zero), blank lines, lines past the lists'
    // capacity and anything after a line holding a NUL byte are skipped.
    // Writes nothing.
    void LoadQueueFiles();
    bool loading() const { return m_loading; }

    // While `held` returns true SaveQueueFiles() writes nothing: the evening
    // is being replayed at start-up and the files are read back only after it.
    void setWritesHeld(std::function<bool()> held) { m_writesHeld = std::move(held); }
    // Called at the end of every SaveQueueFiles().
    void setDisplayPositionWriter(std::function<void()> writer) { m_displayWriter = std::move(writer); }

    // The lines each file holds for the lists as they are.
    static QStringList queueLines(const ProgramQueue& program);
    static QStringList holderLines(const Holder& holder);

private:
    // The usable lines of a file: stops at a NUL byte, skips blank lines.
    static QStringList readEntries(const QString& path, int maxLines);
    void saveIfChanged();
    QString queuePath() const;
    QString holderPath() const;

    ProgramDirectory m_directory;
    ProgramQueue& m_program;
    Holder& m_holder;
    std::function<void()> m_displayWriter;
    std::function<bool()> m_writesHeld;
    bool m_loading = false;
    QMetaObject::Connection m_programSaves;
    QMetaObject::Connection m_holderSaves;
    QMetaObject::Connection m_programChanges;
    QMetaObject::Connection m_holderChanges;
    // The lines last written (or read back): a change that leaves them as they are writes nothing.
    QStringList m_writtenQueue;
    QStringList m_writtenHolder;
    // Last member: destroyed first, so the writes still waiting end before the rest goes.
    BackgroundFileWriter m_writer;
};
