/*
 * Packs a dragged list row into a mime object and unpacks it again on the drop side. The list
 * travels by name, so listName and sourceNamed must stay inverse to each other: write uses the
 * first, read the second. Reading is strict, and malformed data gives no drag at all.
 */
#include "ui/queue/queuedragmime.h"

#include "ui/selector/selectorrowsview.h"

#include <QMimeData>

namespace QueueDragMime {

QString listName(DragSource source)
{
    switch (source) {
    case DragSource::Selector:
        return QStringLiteral("selector");
    case DragSource::Program:
        return QStringLiteral("playlist");
    case DragSource::Holder:
        return QStringLiteral("Holder");
    case DragSource::Playlist:
        return QStringLiteral("preplay");
    case DragSource::Tabular:
        return QStringLiteral("tabular");
    }
    return {};
}

std::optional<DragSource> sourceNamed(const QString& name)
{
    // Searches through listName itself, so the names are spelled in one place. A source missing
    // from this list could be written but never read back.
    for (const DragSource source :
         {DragSource::Selector, DragSource::Program, DragSource::Holder, DragSource::Playlist, DragSource::Tabular}) {
        if (listName(source) == name)
            return source;
    }
    return std::nullopt;
}

std::optional<Drag> read(const QMimeData* mime)
{
    if (!mime || mime->text().isEmpty())
        return std::nullopt;
    const QString ours = QString::fromLatin1(MimeType);
    const QString selector = QString::fromLatin1(SelectorRowsView::RowMimeType);
    Drag drag;
    drag.text = mime->text();
    bool rowOk = false;
    bool colourOk = false;
    // The queue type is tested first, so an object carrying both types is read as a queue row.
    if (mime->hasFormat(ours)) {
        const QStringList parts = QString::fromUtf8(mime->data(ours)).split(QLatin1Char('\n'));
        if (parts.size() != 3)
            return std::nullopt;
        const std::optional<DragSource> source = sourceNamed(parts[0]);
        if (!source)
            return std::nullopt;
        drag.source = *source;
        drag.row = parts[1].toInt(&rowOk);
        drag.colour = parts[2].toInt(&colourOk);
    } else if (mime->hasFormat(selector)) {
        const QStringList parts = QString::fromUtf8(mime->data(selector)).split(QLatin1Char('\n'));
        if (parts.size() != 2)
            return std::nullopt;
        drag.source = DragSource::Selector;
        drag.row = parts[0].toInt(&rowOk);
        drag.colour = parts[1].toInt(&colourOk);
    } else {
        return std::nullopt;
    }
    // toInt clears its flag on text that is not a number. The row is checked only against negative
    // values here; its upper bound depends on the list.
    if (!rowOk || !colourOk || drag.row < 0)
        return std::nullopt;
    return drag;
}

QMimeData* write(const Drag& drag)
{
    auto* mime = new QMimeData;
    mime->setText(drag.text);
    // Holder row 3 with colour 255 becomes "Holder\n3\n255", the three parts read() splits on the
    // newlines.
    mime->setData(QString::fromLatin1(MimeType),
                  QStringLiteral("%1\n%2\n%3").arg(listName(drag.source)).arg(drag.row).arg(drag.colour).toUtf8());
    return mime;
}

} // namespace QueueDragMime
