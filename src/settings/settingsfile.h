#pragma once

#include "platform/programdirectory.h"
#include "settings/settings.h"
#include "settings/settingsrules.h"

#include <QStringList>

class Prompts;

// The settings file of a program directory: the Setup screen's read, the
// Setup screen's save and the run-time update. Every write is atomic (a
// temporary file renamed over the old one), so a crash at any moment leaves
// the old file or the new one. Messages go to `prompts`. UI thread only.
class SettingsFile {
public:
    static constexpr const char* FileName = DatabaseFiles::SettingsName;
    static constexpr const char* BackupName = DatabaseFiles::SettingsBackupName;
    static constexpr const char* BadName = "quorva_player_bad.ini";
    static constexpr const char* TestName = "test_file.txt";

    SettingsFile(const ProgramDirectory& directory, Prompts& prompts);

    QString path() const;
    QString backupPath() const;
    QString badPath() const;
    QString testPath() const;

    struct SetupRead {
        Settings settings;       // the screen's initial values, overwritten by what the file holds
        bool fileExists = false; // a settings file was there to read
    };
    // The Setup screen's read: every line and item that can be read replaces
    // the screen's initial value, the rest is ignored. When the file is damaged
    // and a settings file existed at start-up, "Debug number 4" is shown
    // before the read and "Debug number 5" after it. The value rules apply,
    // with the messages of `reader`.
    SetupRead readForSetupScreen(bool settingsFileExistedAtStartUp, SettingsRules::Reader reader);

    enum class SaveResult {
        Saved,
        SavedDamaged,    // written, but the file reads as garbage ("Debug number 10" shown)
        TestFileDamaged, // nothing written ("Debug number 1" shown): hide the Setup screen
        NotWritten,      // the file could not be written (message shown): the Setup screen stays open
    };
    // The Setup screen's save: all 52 lines from `values`, with the display
    // height and width and the substring flag written as 0 (the run-time
    // update at exit writes the real ones).
    SaveResult saveFromSetup(const Settings& values);

    enum class UpdateResult {
        Written,
        WrittenDamaged,  // written, but the file reads as garbage ("Debug number 11" shown)
        NotRead,         // the file could not be read: nothing written, no message
        TestFileDamaged, // nothing written ("Debug number 3" shown): hide the Setup screen
        NotWritten,      // the file could not be written: the old one stays, no message
    };
    // The run-time update (at exit, when "Dance Program on 2nd Monitor" is
    // toggled, after "Reset 2nd Monitor Position+Params"): the file is read
    // again and written back with the running values of `current` where they
    // belong (see runTimeValues()).
    UpdateResult updateAtRunTime(const Settings& current, bool settingsFileExistedAtStartUp);

    // What the run-time update writes: `asRead` (the file as read now) with
    // these running values of `current`: the remembered repertoire choice
    // (unless the file holds -1); the display's position, flags, size,
    // substring flag and window state (with the display rules; the colour
    // scheme stays as read); line 35 but for item 2 (item 1 is what start-up
    // read, which `current` holds); line 36 items 1 to 5; the country groups.
    static Settings runTimeValues(const Settings& asRead, const Settings& current);

private:
    // Writes lines 1 and 2 to test_file.txt and tells whether they read as garbage.
    bool testFileDamaged(const QStringList& lines);
    void garbageMessage(const QString& number);
    void wouldBeGarbageMessage(const QString& number);

    ProgramDirectory m_directory;
    Prompts& m_prompts;
};
