#pragma once

#include "database/dancerecord.h"

#include <QString>

#include <span>

// The guards of the single add ("Add individual dances"), as values: each
// returns what the screen needs to refuse or warn, and the screen shows it.
// Thread: any; they read only their arguments.

// The first dance (table order) whose path is the chosen file's, ignoring
// letter case and one trailing backslash of its Folder; -1 when there is none
// or "Retain &Exact Duplicates" is ticked. The screen then shows that dance and
// alreadyInDatabaseNotice(). One pass; it allocates only for dances whose file
// name matches.
int danceWithSamePath(std::span<const DanceRecord> table, const QString& folder, const QString& fileName,
                      bool retainExactDuplicates);
QString alreadyInDatabaseNotice(const DanceRecord& dance);

// A typed name that ends in a tag (#01 to #99) or is only a tag is refused:
// the message to show, or empty when the name may be added.
QString taggedNameRefusal(const QString& name);

// A typed name (trailing spaces left out) equal to the last name used on the
// screen (the dance just added, or the dance shown as already in the
// database) is refused: the message to show, or empty. `lastNameUsed` is empty
// while no name was used.
QString lastNameRefusal(const QString& name, const QString& lastNameUsed);
