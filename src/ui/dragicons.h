#pragma once

#include <QPixmap>

class QDrag;

// The 14 drag icons the Setup screen offers ("Drag Icon"); the chosen one is
// the pointer of every drag from the Selector, the Program and the Holder.
// Numbers run from 1 to 14; any other number shows icon 1. UI thread only.
namespace DragIcons {
inline constexpr int Count = 14;
QPixmap pixmap(int number);
// The icon every drag shows from now on.
void setCurrent(int number);
int current();
// Gives `drag` the current icon as its pointer for moves and copies.
void apply(QDrag* drag);
} // namespace DragIcons
