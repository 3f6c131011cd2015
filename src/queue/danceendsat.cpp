/*
 * Adds up the seconds until a Program row has been played and turns them into the tooltip's clock
 * time. The tooltip returns nothing for a row out of range or blank, otherwise it adds the seconds
 * to the caller's `now`, so no clock is read here. The table is not const because a zero Speed is
 * repaired in it.
 */
#include "queue/danceendsat.h"

#include "audio/audiounits.h"
#include "database/dancetable.h"

#include <cmath>

qint64 DanceEndsAt::seconds(std::span<const ProgramEntry> rows, int r, DanceTable& dances, const EndTimeInputs& in)
{
    double sum = std::round(in.loadedLength - in.loadedPosition);
    // A row past the end counts the whole list; a negative `r` leaves only the rest of the loaded
    // dance.
    const int last = std::min(r, static_cast<int>(rows.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const ProgramEntry& entry = rows[static_cast<size_t>(i)];
        const Entry::Kind kind = entry.kind();
        if (kind == Entry::Kind::Teaser) {
            sum += in.teaserPlaySeconds + in.teaserHoldSeconds;
        } else if (!Entry::playsMusic(kind)) {
            // STOP, messages and empty rows add nothing
        } else if (kind == Entry::Kind::CdTrack) {
            sum += 180 + in.pauseSeconds;
        } else {
            const int index = dances.FindDanceByName(entry.text);
            if (index < dances.count()) {
                DanceRecord& dance = dances[index];
                if (dance.Speed == 0)
                    dance.Speed = 1;
                const double duration = std::max(0.0, dance.Duration);
                sum += AudioUnits::playSeconds(duration, dance.Speed) + in.pauseSeconds;
            }
        }
        // Rounding after each row differs from rounding once: from 0, two rows of 100.4 s give
        // 200, not 201.
        sum = std::round(sum);
    }
    return static_cast<qint64>(sum);
}

QString DanceEndsAt::tooltip(std::span<const ProgramEntry> rows, int r, DanceTable& dances, const EndTimeInputs& in)
{
    if (r < 0 || r >= static_cast<int>(rows.size()) || rows[static_cast<size_t>(r)].isBlank())
        return QString();
    const QDateTime end = in.now.addSecs(seconds(rows, r, dances, in));
    const QString time =
        end.time().toString(in.use24HourFormat ? QStringLiteral("H:mm:ss") : QStringLiteral("h:mm:ss AP"));
    return QStringLiteral(" Dance ends at: ") + time + QLatin1Char(' ');
}
