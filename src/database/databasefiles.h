#pragma once

#include <QString>

// The two databases and the names of their files in the program directory.
enum class DatabaseId { International, Israeli };

namespace DatabaseFiles {
// "international" or "israeli".
QString word(DatabaseId db);
DatabaseId fromWord(const QString& word); // anything but "israeli" is International
QString fileName(DatabaseId db);          // dance_data_int.txt
QString backupName(DatabaseId db);        // dance_data_int_bu.txt
QString backoutName(DatabaseId db);       // dance_data_int--backout_bu.txt
inline constexpr const char* CorruptCopyName = "dance_data.txt";
inline constexpr const char* ProblemLogName = "db_probs.txt";
inline constexpr const char* SettingsName = "quorva_player.ini";
inline constexpr const char* SettingsBackupName = "quorva_player_bu.ini";
} // namespace DatabaseFiles
