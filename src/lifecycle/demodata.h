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
// Database 1) is not written here: start-up writes it after create() has
// succeeded, with its own writer. create() never touches quorva_player.ini, so
// isNeeded() stays true until that file or a database exists.
class DemoData {
public:
    // The stored folder of the demo's music, relative to the program directory.
    static constexpr const char* MusicFolder = "Music";

    // Full: the demo as a user gets it (about half an hour of music, a few
    // seconds to make on two cores). Short: every tune a tenth as long, for tests.
    enum class Length { Full, Short };
    static constexpr double ShortScale = 0.1;

    // True when the program directory holds neither database nor settings file:
    // a player that was never used there.
    static bool isNeeded(const QString& programDir);

    // Writes the music first and the database last, so that a database is only
    // there when its music is. False, with a reason, when a file cannot be written.
    // Blocks the calling thread until done; uses the processor's other cores.
    static bool create(const QString& programDir, QString* error = nullptr, Length length = Length::Full);

    // Number of dances in the demo database.
    static int danceCount();
};
