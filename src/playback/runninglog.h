#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class DiskQueue;

// temp.txt, the running log of the evening in the program directory. It holds
// the programmer, the database word and the program start time, then one line
// per dance started from a file and one "Programmer: " line per change of
// programmer, so that an evening cut short by a crash can be rebuilt.
//
// The writes (each synced to disk before the next) run in order on a thread
// of the log's own, so a dance start never waits for the disk; exists(),
// read() and remove() first wait for the writes asked for before them.
class RunningLog {
public:
    static constexpr const char* FileName = "temp.txt";
    static constexpr const char* ProgrammerPrefix = "Programmer: ";

    struct Contents {
        QString programmer;
        QString databaseWord;
        QString startTime;   // as written, in the system's time format
        QStringList entries; // line 4 on
    };

    explicit RunningLog(QString programDir);
    ~RunningLog();
    RunningLog(const RunningLog&) = delete;
    RunningLog& operator=(const RunningLog&) = delete;

    QString path() const;
    bool exists() const;

    // What the file holds; a missing or unreadable file gives empty contents,
    // a file that breaks off gives what was read before the break.
    Contents read() const;

    // Replaces the file with the three header lines (atomically).
    void writeHeader(const QString& programmer, const QString& databaseWord, const QString& startTime) const;
    // Appends one line (a dance's display name or a programmer line).
    void append(const QString& line) const;
    void appendProgrammer(const QString& name) const;
    bool remove() const;
    // Returns once every write asked for so far is on disk (or failed).
    void flush() const;

    static QString programmerLine(const QString& name);
    // True for an entry that names a programmer rather than a dance.
    static bool isProgrammerEntry(const QString& entry);
    // The name in a "Programmer: " entry.
    static QString programmerOf(const QString& entry);

private:
    static bool appendNow(const QString& path, const QString& line);

    QString m_programDir;
    std::unique_ptr<DiskQueue> m_disk;
};
