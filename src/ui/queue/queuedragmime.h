#pragma once

#include "queue/droptable.h"

#include <QString>

#include <optional>

class QMimeData;

// How a drag of a list row travels between widgets. Program and Holder rows
// (and any other list whose rows may be dropped onto them: the playlist, the
// tabular view) travel under MimeType as "list\nrow\ncolour" with the entry's
// text as the mime text, the list named as the drop targets test it
// ("playlist" for the Program rows, "Holder", "preplay", "tabular",
// "selector"). Selector rows travel under the Selector's own type
// ("row\ncolour").
namespace QueueDragMime {

inline constexpr const char* MimeType = "application/x-quorva-queue-row";

QString listName(DragSource source);
std::optional<DragSource> sourceNamed(const QString& name);

// The drag a mime object carries, or nothing for a drag that is not a list
// row (files from the desktop, text from elsewhere) or carries no text.
std::optional<Drag> read(const QMimeData* mime);
// A new mime object for `drag` (the caller hands it to a QDrag).
QMimeData* write(const Drag& drag);

} // namespace QueueDragMime
