#pragma once

#include <QString>

// The demo a first start sets up in an empty program directory: a database of
// folk dances from many countries (dance_data_int.txt) and a short generated
// tune for each in the Music folder beside it. Deterministic.
class DemoData {
public:
    // The stored folder of the demo's music, relative to the program directory.
    static constexpr const char* MusicFolder = "Music";

    // True when the program directory holds neither database nor settings file:
    // a player that was never used there.
    static bool isNeeded(const QString& programDir);

    // Writes the music first and the database last, so that a database is only
    // there when its music is. False, with a reason, when a file cannot be written.
    static bool create(const QString& programDir, QString* error = nullptr);

    // Number of dances in the demo database.
    static int danceCount();
};
