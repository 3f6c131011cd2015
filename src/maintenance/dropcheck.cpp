/*
 * Decides by file name endings alone what counts as music, what a new dance is called and whether
 * a whole drop goes on. The engine's endings are joined to the other three lists, so a format
 * added there reaches the file list, the recent list, the drop check and the naming together.
 * Nothing here opens a file or keeps state; the caller passes in how full its lists are.
 */
#include "maintenance/dropcheck.h"

#include "queue/programqueue.h"

#include <array>

namespace {

// The formats the engine plays that the screen's older lists never named.
constexpr std::array EngineEndings{".ogg", ".oga", ".opus", ".flac", ".m4a"};
// The file list's pattern, as users know it.
constexpr std::array PatternEndings{".mp2", ".mp3", ".wav", ".aif", ".aiff", ".aifc",
                                    ".au",  ".mid", ".snd", ".wm",  ".wma",  ".m4a"};
// What a drop accepts.
constexpr std::array DropEndings{".mp2", ".mp3", ".m4a", ".wav", ".asf", ".aif", ".aiff", ".au", ".mid", ".wma"};
// The recent list's endings.
constexpr std::array RecentEndings{".mp2", ".mp3", ".wav", ".aif", ".aiff", ".aifc", ".mid", ".snd", ".wma", ".m4a"};

template <typename List> bool endsInOneOf(const QString& name, const List& endings)
{
    for (const char* ending : endings) {
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

template <typename List> void appendPatterns(QStringList& out, const List& endings)
{
    for (const char* ending : endings) {
        const QString pattern = QLatin1Char('*') + QLatin1String(ending);
        // ".m4a" stands in both lists given to nameFilters; this check keeps its pattern from
        // appearing twice.
        if (!out.contains(pattern))
            out.append(pattern);
    }
}

} // namespace

namespace DropCheck {

QStringList nameFilters()
{
    QStringList filters;
    appendPatterns(filters, PatternEndings);
    appendPatterns(filters, EngineEndings);
    return filters;
}

QString filePattern()
{
    return nameFilters().join(QLatin1Char(';'));
}

bool droppable(const QString& name)
{
    return endsInOneOf(name, DropEndings) || endsInOneOf(name, EngineEndings);
}

bool recentListed(const QString& fileName)
{
    // Differs from droppable on purpose of its own list: ".snd" and ".aifc" are listed here but
    // not dropped, ".au" and ".asf" the other way round.
    return endsInOneOf(fileName, RecentEndings) || endsInOneOf(fileName, EngineEndings);
}

QString displayNameOf(const QString& fileName)
{
    // The older endings all lose four characters, whatever their length: a
    // name the users' databases already hold must come out the same.
    for (const char* ending : EngineEndings) {
        const QLatin1String text(ending);
        if (fileName.endsWith(text, Qt::CaseInsensitive))
            return fileName.left(fileName.size() - text.size());
    }
    // "Hora.aiff" gives "Hora.". A name shorter than four characters gives an empty string;
    // without the clamp, left() would get a negative length and return the whole name.
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

Outcome check(const QStringList& items, Place place, const Room& room)
{
    Outcome outcome;
    for (const QString& item : items) {
        if (droppable(item))
            outcome.accepted.append(item);
    }
    // The limits count every item dropped, also those whose ending was not accepted.
    const qsizetype count = items.size();
    if (outcome.accepted.isEmpty()) {
        outcome.message = QStringLiteral("Looks like you dragged a directory name, or unsupported file type(s).  "
                                         "Please directly select dance files instead");
    } else if (count > MaxDropped) {
        outcome.message = QString::number(count) +
                          QStringLiteral(" dances to be added is more than the limit of 200. No dances were added");
    } else if (place == Place::Program && room.programRows >= ProgramQueue::RowCount &&
               ProgramQueue::MaxOverflow - room.programOverflow < count) {
        outcome.message = QString::number(count) +
                          QStringLiteral(" dances would cause the queue to exceed its maximum size of 229. No dances "
                                         "were added");
    } else if (place == Place::Playlist && room.playlistCount >= PlaylistRows &&
               PlaylistCapacity - room.playlistCount < count) {
        // With 290 entries 10 places are left, so 11 items are refused and 10 pass. Below 41
        // entries no test is needed: 40 plus the limit of 200 items stays under 300.
        outcome.message = QString::number(count) +
                          QStringLiteral(" dances would cause the playlist to exceed its maximum size of 300. No "
                                         "dances were added");
    }
    // A drop goes on as a whole or not at all, so a refused outcome carries no items.
    if (outcome.refused())
        outcome.accepted.clear();
    return outcome;
}

} // namespace DropCheck
