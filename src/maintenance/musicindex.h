#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The music files of one directory tree, walked once: for every file name
// (ignoring letter case) the directories that hold it, in walk order. From it
// the search for lost music answers where a file is found exactly as a walk of
// the tree per file would, at the cost of one walk for all files.
//
// The walk, per directory: collect its subdirectories (hidden ones too),
// note the directory's files, then descend into the subdirectories in the
// order of subdirectoryBefore(). A walk per file would stop descending below a
// directory that holds the file and let the last such directory win; find()
// gives that answer from the full walk, since a directory's descendants follow
// it directly in walk order.
//
// Symbolic links to directories are not followed, so the tree walked is a
// tree (no directory is reached twice, no link loop is walked); a directory
// that is its own ancestor (a bind mount of a parent) is skipped as well, and
// so are the kernel's pseudo file systems (/proc, /sys, ...).
// Symbolic links to files count as the files they name.
//
// Thread: build() runs on the calling thread (a worker: it reads the disk);
// a built index is read-only and may be read from any thread.
class MusicIndex {
public:
    // An unexpected failure to read a directory: not a missing directory, and
    // not a name ending in ".sys".
    struct ReadError {
        int number = 0;      // the system's error number
        QString description; // the system's text for it
        QString path;        // the directory or entry being read
    };

    struct Hooks {
        const std::atomic<bool>* cancel = nullptr;       // polled; the walk stops when set
        std::function<void(const ReadError&)> onError;   // called on the walking thread
        std::function<void(double fraction)> onProgress; // share of the starting directory's subdirectories done
    };

    // One directory as one reading saw it, by the walk's rules: links to
    // files are files, links to directories are no subdirectories.
    struct Listing {
        dev_t device = 0;
        ino_t inode = 0;
        bool pseudo = false;                             // a kernel pseudo file system: not walked
        std::vector<std::string> subdirs;                // names as the file system spells them
        std::vector<std::string> fileKeys;               // key() of every file, sorted
        std::vector<std::pair<int, std::string>> errors; // error number, entry path
    };
    // Listings by native path (as the file system spells it).
    using Listings = std::unordered_map<std::string, Listing>;

    // Reads the directory `path` into `out`; false when it cannot be read
    // (`error` then holds the system's error number). `followLink`: a link
    // naming a directory is read as that directory.
    static bool read(const std::string& path, bool followLink, Listing& out, int& error);

    MusicIndex() = default;

    // Walks `root` (a native directory path). Only the file names in `wanted`
    // (keys made by key()) are indexed; an empty set indexes every name.
    // A directory found in `known` is taken from there instead of being read
    // again (the search has just read the dances' own folders).
    static MusicIndex build(const QString& root, const std::unordered_set<std::string>& wanted, const Hooks& hooks,
                            const Listings* known = nullptr);
    static MusicIndex build(const QString& root, const std::unordered_set<std::string>& wanted);

    // The form in which file names are compared: case-folded, UTF-8.
    static std::string key(const QString& fileName);
    // The same into `out`, whose storage is reused.
    static void keyInto(const QString& fileName, std::string& out);
    // The key of a name as the file system spells it (bytes), into `out`
    // (whose storage is reused).
    static void keyOfFileSystemName(const char* name, std::string& out);

    // The directory (native path) where the walk finds `fileName`: the last
    // directory in walk order that holds it and has no ancestor holding it.
    // A null string when no directory holds it.
    QString find(const QString& fileName) const;
    QString findKey(const std::string& key) const;

    // Every directory that holds `fileName`, in walk order (native paths).
    QStringList holders(const QString& fileName) const;

    int directoryCount() const { return static_cast<int>(m_dirs.size()); }
    bool cancelled() const { return m_cancelled; }

    // The order in which the subdirectories of one directory are walked: by
    // name ignoring letter case, names equal but for case by code point.
    // Listing order differs between file systems; a fixed order makes the
    // winner among several finds the same on every machine.
    static bool subdirectoryBefore(const QString& a, const QString& b);

private:
    class Walker;

    struct Dir {
        std::string path; // native, as the file system spells it
        int end = 0;      // the walk position after this directory's last descendant
    };

    std::vector<Dir> m_dirs; // in walk order
    std::unordered_map<std::string, std::vector<int>> m_byName;
    bool m_cancelled = false;
};
