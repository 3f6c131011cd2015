/*
 * Starts both dates of a new record at the shared never date.
 */
#include "database/dancerecord.h"

QDateTime DanceRecord::neverDate()
{
    static const QDateTime never(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    return never;
}

DanceRecord::DanceRecord()
    : LastPlayed(neverDate())
    , LastTaught(neverDate())
{
}
