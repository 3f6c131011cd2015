#pragma once

#include <QString>

class PathMapper;

// The one test of whether a dance's music file is there, shared by everything
// that looks for one: the engine's load (and so the play sequencer's start and
// the Selector's snippet), the database recheck, the lost-music search, and
// rename or move.
//
// A path that holds "?" is missing: the file lists showed a letter the 8-bit
// code page cannot hold as "?", so such a stored name no longer names its
// file. Otherwise the file is there when the file system lists a file (not a
// folder) for the path, or a file whose path differs from it only in letter
// case: the databases come from a file system that ignores case, and a music
// folder copied from it must keep playing.
//
// Touches the disk (a missing file costs a listing of each folder on its
// path), so it is never called on the UI thread. Any thread.
class FileExistence {
public:
    // The native path the file is found under: `nativePath` itself, or the
    // path with the letter case found on disk. A null string when missing.
    static QString locate(const QString& nativePath);
    static bool exists(const QString& nativePath) { return !locate(nativePath).isNull(); }

    // The file of a record's stored `Folder` and `Filename`: missing when the
    // file name is empty (the path would name the folder).
    static QString locate(const PathMapper& paths, const QString& storedFolder, const QString& fileName);
};
