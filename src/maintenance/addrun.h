#pragma once

#include "database/dancerecord.h"
#include "platform/pathmapper.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

// The disk work of a group add or an import, as one computation on the
// calling thread (a worker: it lists directories, measures every file and
// appends to db_probs.txt). The dance table is not touched: the run works on
// a copy of it and hands its new dances over in batches, which the UI thread
// appends to the table as it stands.
//
// Files are taken in order: for the group add the files of the top directory
// (in name order), then, with subfolders, each subdirectory depth first; for
// the import the files in the order given. Each one is measured and compared
// with the dances (the file duplicate test, including the dances the run has
// already added); a new one gets its DisplayName from its file name, tagged
// against every dance in front of it.
//
// A file is missing when its name holds "?", when the 8-bit code page of the
// database cannot hold its stored path (the database could only write it with
// "?" in it, and the dance would never play again), or when it is not there.
// A subdirectory is left out, and reported, when it cannot be listed or its
// name cannot be held; one already walked (a link back up the tree) is left
// out silently.
class AddRun {
public:
    // Seconds of the file at a native path, or -1 when it cannot be measured.
    using Measure = std::function<double(const QString& nativePath)>;

    struct Input {
        std::vector<DanceRecord> table; // the table at the start of the run
        PathMapper paths;
        QString topDirectory;    // group add: native
        bool subfolders = false; // group add: walk the subdirectories too
        QStringList files;       // import: native paths, in the imported-files list's order
        DanceRecord attributes;  // the screen's values (the working record)
        QDateTime lastPlayed;    // today minus 10000 days
        bool retainExactDuplicates = false;
        int room = 0;      // dances the table can still take
        QString logPath;   // db_probs.txt
        QString logHeader; // its separator line for this run
    };

    // What the run found since the last batch. Messages are in the order the
    // run met their causes.
    struct Batch {
        std::vector<DanceRecord> added; // in the order found
        QStringList messages;           // an unreadable subdirectory, a refused tag
        int alreadyAdded = 0;
        int missing = 0;
        int unmeasured = 0;     // added with Duration 0: the length could not be measured
        bool logFailed = false; // db_probs.txt could not be written (this time)
        int filesDone = 0;      // files looked at so far in the whole run
        int filesTotal = 0;
    };

    struct Summary {
        bool limitReached = false; // a new file found the table full; the run stopped there
        bool cancelled = false;
    };

    struct Hooks {
        const std::atomic<bool>* cancel = nullptr; // checked between files
        std::function<void(Batch&&)> deliver;      // called on the calling thread
        Measure measure;
        // How many files a batch holds at most (the last batch of a directory may hold fewer).
        int batchFiles = 64;
        // Threads that measure ahead of the run (`measure` must allow calls on
        // several threads at once); -1: one per core; 0: each file is measured
        // on the calling thread when its turn comes.
        int measureThreads = -1;
    };

    static Summary run(const Input& input, const Hooks& hooks);

    // The db_probs.txt texts of a run.
    static QStringList missingHeading();
    static QString missingLine(const QString& storedPath);
    static QStringList unreadableDirectoryLines(const QString& path);
    static QString unreadableDirectoryMessage();
    // True when the 8-bit code page holds `text` and it has no "?".
    static bool holdable(const QString& text);
};
