#pragma once

#include "maintenance/musicindex.h"
#include "platform/pathmapper.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// What the search for lost music needs of one dance, copied from the table
// so that the search can run beside it.
struct LostMusicRecord {
    QString displayName;
    QString filename;
    QString folder; // stored form
};

// A dance whose file was found elsewhere.
struct LostMusicFind {
    int index = 0;        // in the records searched (table order)
    QString storedFolder; // the directory it was found in, stored form, no trailing backslash
};

struct LostMusicOutcome {
    std::vector<LostMusicFind> finds; // in table order
    QStringList notFoundLines;        // the db_probs.txt lines of the dances not found, in table order
    int missing = 0;                  // dances whose file was not in its Folder
    bool cancelled = false;           // stopped early: nothing is to be applied
};

// The search for lost music as one computation on the calling thread (a
// worker: it reads the disk). For every record, in table order: when its
// Folder holds a file named Filename (ignoring letter case) it is fine;
// otherwise the tree under the starting directory is searched for it, walked
// once for all records (MusicIndex), and the directory found last wins.
//
// A Folder or Filename holding "?" counts as missing and is never found: the
// "?" stands for letters the database could not hold, and a path with it is
// not played.
class LostMusicRun {
public:
    struct Input {
        std::vector<LostMusicRecord> records;
        PathMapper paths;    // maps the stored folders, and the finds back
        QString startingDir; // native
        // The starting directory as the db_probs.txt lines name it.
        QString startingDirShown;
    };

    struct Hooks {
        const std::atomic<bool>* cancel = nullptr;
        std::function<void(const MusicIndex::ReadError&)> onError;
        std::function<void(double fraction)> onProgress; // 0 .. 1 of the whole run
    };

    static LostMusicOutcome run(const Input& input, const Hooks& hooks);

    // The lines db_probs.txt gets for a dance that was not found.
    static QStringList notFoundEntry(const LostMusicRecord& record, const QString& startingDirShown);

    // The stored form of a directory where a file was found: the mapper's,
    // without a trailing backslash (a root keeps the one it needs).
    static QString storedFolder(const PathMapper& paths, const QString& nativeDir);
};
