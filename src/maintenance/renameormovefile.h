#pragma once

#include <QString>

// The disk side of renaming or moving a dance's music file. Touches the disk:
// never on the UI thread. Any thread.
class RenameOrMoveFile {
public:
    enum class Outcome {
        Renamed,
        TargetExists, // a file (or anything else) is already at the new path: nothing changed
        Refused,      // the file system refused: nothing changed
    };

    // A name that stays inside the chosen directory and that the program can
    // find again: not empty, not "." or "..", and without "/", "\", a double
    // quote, a control character (NUL included) or "?" (the existence test
    // calls a name with "?" missing, so the dance would be lost at once).
    static bool isLegalFileName(const QString& name);

    // Renames `from` to `to` (both native paths) without ever replacing a file
    // at `to`, even one that appears after the caller looked: renameat2 with
    // RENAME_NOREPLACE, or where the file system does not offer that, link and
    // unlink. A move to another file system is refused like any other refusal:
    // the file stays where it is and no copy is made.
    static Outcome rename(const QString& from, const QString& to);
};
