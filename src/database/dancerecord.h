#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// One dance: one line of the database file, plus fields kept in memory only.
// Field names are the ones users and the file format know.
struct DanceRecord {
    QString Filename;            // music file name with extension, no directory
    QString Folder;              // stored folder, backslash form, no trailing backslash
    double Speed = 1.0;          // speed factor, 1 = as recorded
    std::int16_t Volume = -1200; // volume slider units, -4000..0
    double Duration = -1;        // seconds; -1 = could not be measured
    QString Country;
    std::uint8_t Complexity = 0; // 0 none, 1 Easy, 2 Medium, 3 Difficult
    std::uint8_t Type = 1;       // 1..8
    std::uint8_t Energy = 0;     // 0 none, 1 Slow, 2 Medium, 3 Fast, 4 Medium - Slow, 5 Medium - Fast
    QDateTime LastPlayed;        // UTC-spec wall time; 1900-01-01 = never
    QString Choreographer;
    std::int16_t Year = 0;
    std::uint8_t Style = 0;      // 0 none, 1..8
    QDateTime LastTaught;        // 1900-01-01 = never
    std::uint8_t Repertoire = 0; // bit i = repertoire caption i + 1
    std::uint8_t Preferred = 0;  // 1 = preferred
    QString Comment;
    QString DisplayName;

    // In memory only.
    bool CrossedOut = false;
    bool Matches = false;
    QString VideoFile;

    // 1 January 1900, the "never" date.
    static QDateTime neverDate();

    DanceRecord();
};
