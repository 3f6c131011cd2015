/*
 * Maps a database id to its word and file names, which share one stem: dance_data_int gives
 * dance_data_int.txt and dance_data_int_bu.txt.
 */
#include "database/databasefiles.h"

namespace DatabaseFiles {

QString word(DatabaseId db)
{
    return db == DatabaseId::Israeli ? QStringLiteral("israeli") : QStringLiteral("international");
}

DatabaseId fromWord(const QString& word)
{
    // The match is exact, so any other word, even Israeli with a capital, gives International.
    return word == QLatin1String("israeli") ? DatabaseId::Israeli : DatabaseId::International;
}

static QString stem(DatabaseId db)
{
    return db == DatabaseId::Israeli ? QStringLiteral("dance_data_isr") : QStringLiteral("dance_data_int");
}

QString fileName(DatabaseId db)
{
    return stem(db) + QLatin1String(".txt");
}

QString backupName(DatabaseId db)
{
    return stem(db) + QLatin1String("_bu.txt");
}

QString backoutName(DatabaseId db)
{
    return stem(db) + QLatin1String("--backout_bu.txt");
}

} // namespace DatabaseFiles
