#pragma once

#include <QString>

// The demo a first start sets up in an empty program directory: a database of
// about thirty folk dances of many types, energies, complexities and countries
// (dance_data_int.txt) and, in the Music folder beside it, a generated tune
// of 30-90 s for each, at the dance's own metre and tempo, stored as MP3, Ogg
// Vorbis or FLAC. The database's Filename and Duration match the files.
// Deterministic: the same database every time.
//
// The demo's settings file (the programmer names and the nickname of
// Database 1) has its own writer (DemoSettings), called by setUpIfNeeded()
// once create() has succeeded. create() never touches quorva_player.ini.
class DemoData {
public:
    // The stored folder of the demo's music, relative to the program directory.
    static constexpr const char* MusicFolder = "Music";

    // Full: the demo as a user gets it (about half an hour of music, a few
    // seconds to make on two cores). Short: every tune a tenth as long, for tests.
    enum class Length { Full, Short };
    static constexpr double ShortScale = 0.1;

    // True when the program directory holds none of the program's files, nor
    // a backup of one: a player that was never used there.
    static bool isNeeded(const QString& programDir);

    // The first start's set-up: when isNeeded(), the demo and then its
    // settings file. Empty when there was nothing to do or all went well;
    // otherwise the message to show. Blocks the calling thread until done.
    static QString setUpIfNeeded(const QString& programDir);

    // Writes the music first and the database last, so that a database is only
    // there when its music is. False, with a reason, when a file cannot be written.
    // Blocks the calling thread until done; uses the processor's other cores.
    static bool create(const QString& programDir, QString* error = nullptr, Length length = Length::Full);

    // Number of dances in the demo database.
    static int danceCount();
};
