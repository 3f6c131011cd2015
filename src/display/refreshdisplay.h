#pragma once

#include "display/displaycontent.h"
#include "display/displayinputs.h"

// The display's content from the main window's state: the whole refresh of
// the Dance Hall Display except its placement and sizes. A few elements keep
// what they showed before (the duration during a teaser or a show message, the
// colour of a dance playing under a show message, the banners while the
// detail cells show complexity, the picture when no candidate exists), so the
// previous content is an input too; pass a default DisplayContent the first
// time. Pure: reads only its arguments (and the pictures through
// `inputs.pictureExists`).
DisplayContent displayContentFor(const DisplayInputs& inputs, const DisplayContent& previous);

// A dance's Duration as the display writes it: whole minutes truncated, the
// seconds rounded (halves to even) modulo 60, two digits ("3:05"). An
// unmeasured (negative) Duration reads as 0:00.
QString durationText(double seconds);
