#pragma once

#include "database/dancerecord.h"

#include <QString>

#include <functional>

class DanceIndex;

// One music file that a group or import run considers adding.
struct FileCandidate {
    QString folder;                     // the file's directory in stored (backslash) form
    QString fileName;                   // with extension
    double length = 0;                  // measured seconds; 180 while a dance plays
    bool retainExactDuplicates = false; // "Retain &Exact Duplicates" ticked
    bool dancePlaying = false;          // no dance's file can be measured meanwhile
};

enum class FileVerdict {
    New,            // no dance stands in the way: add it (when not missing)
    AlreadyAdded,   // its own record, with the attributes it would get: counted and skipped
    InDatabase,     // its path is a dance's, with other attributes: skipped
    ExactDuplicate, // a dance of the same file name and length elsewhere: skipped
};

struct FileTestResult {
    FileVerdict verdict = FileVerdict::New;
    int dance = -1; // the index record that decided, -1 for New
};

// Measures a dance's music file: its length in seconds, or -1 when it cannot
// be measured. Called only for a dance stored with length 0 whose file name
// matches, and never while a dance plays; the caller decides on which thread
// the test (and so the measuring) runs.
using LengthProbe = std::function<double(const DanceRecord& dance)>;

// The file duplicate test of the group and import runs. The dances are looked
// at in table order and the first that skips the file decides:
//  - a dance with the file's path (ignoring letter case and one trailing
//    backslash of its Folder) whose attributes are those the file would get
//    (`attributes`: the screen's values; length within 0.0001 s, Speed 1.0,
//    Volume -1200) means the file is already added; with other attributes the
//    file is in the database and skipped, unless the box is ticked;
//  - unless the box is ticked, a dance with the same file name whose length is
//    within 0.000001 s of the file's makes the file an exact duplicate; a
//    stored length of 0 is measured through `probe` for this comparison only.
// Nothing is written anywhere: the index and its records stay as they were,
// and a measured length is not kept, so no verdict depends on the files tested
// before it. Cost: the dances of the same file name, not the table.
FileTestResult testFileDuplicate(const DanceIndex& dances, const FileCandidate& file, const DanceRecord& attributes,
                                 const LengthProbe& probe);
