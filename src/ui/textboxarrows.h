#pragma once

class QWidget;

// Whether the Left and Right arrows belong to the text box that has the
// keyboard: a line edit with text whose caret they move (an empty one, or
// one whose whole text is selected, as the search box is after a search or
// a Play, has nothing for them to do), a spin box, a text editor. Otherwise
// the player takes them to jump 15 s while a dance plays.
bool textBoxKeepsArrows(const QWidget* focus);
