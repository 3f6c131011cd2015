#pragma once

// True for a colour whose 0.299 R + 0.587 G + 0.114 B exceeds 77: text on it
// is drawn black, on any other colour white. `rgb` has red in the low byte, as
// the settings file stores colours. Lives with the settings because the Setup
// screen colours its captions by it as well as the Selector and the displays.
bool IsBrightColor(int rgb);
