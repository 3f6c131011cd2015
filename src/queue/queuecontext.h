#pragma once

#include "selector/rowlook.h"

#include <functional>

class Clock;
class DanceTable;
class Notices;
class Prompts;

// What the Program and the Holder need from the rest of the player. Every
// reference must outlive the lists that hold the context; all calls happen on
// the UI thread.
struct QueueContext {
    DanceTable& dances; // the open database's table: name checks, colours, CrossedOut
    Prompts& prompts;   // the 229 message, "Sorry the Holder is full", the Clear questions
    Notices& notices;   // the name-check and SHOW-after-STOP notices, the Delete wait text
    const Clock& clock; // today, for LastTaught
    // The open database's row colours and the Duplicate Warning option, read
    // at every use so a Setup change or Ctrl+W needs no extra call. Unset
    // means the defaults (no type colours, no strike-through).
    std::function<RowLook::Colours()> colours;

    RowLook::Colours currentColours() const { return colours ? colours() : RowLook::Colours{}; }
    // The colour of type 2: STOP and SHOW: entries.
    int typeTwoColour() const { return currentColours().typeColours[1]; }
    int typeOneColour() const { return currentColours().typeColours[0]; }
};
