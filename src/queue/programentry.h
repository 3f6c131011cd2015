#pragma once

#include "database/entrykind.h"

#include <QString>

// One entry of the Program or the Holder. Its kind is told by its text alone
// (Entry::kindOf): a dance's DisplayName, "STOP", "TEASER", "ANNOUNCEMENTS",
// "SHOW:" and a message, or "cd track ...".
// Colours are RGB integers with red in the low byte, as RowLook uses them.
struct ProgramEntry {
    // The entry has no colour of its own: the row draws it in its default
    // colour (overflow entries read from the queue file, a new "TEASER").
    static constexpr int NoColour = -1;

    QString text;
    int colour = NoColour;
    bool marked = false; // drawn bold; the Delete key removes marked rows
    bool struck = false; // drawn struck through (played, under Duplicate Warning)

    ProgramEntry() = default;
    explicit ProgramEntry(QString entryText, int entryColour = NoColour)
        : text(std::move(entryText))
        , colour(entryColour)
    {
    }

    // The entry's kind, told by its text (the one rule every list asks).
    Entry::Kind kind() const { return Entry::kindOf(text); }
    // Empty or blanks only: an unoccupied row; never written to the files.
    bool isBlank() const { return Entry::isEmpty(text); }

    bool operator==(const ProgramEntry&) const = default;
};
