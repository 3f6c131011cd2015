#pragma once

#include "platform/programdirectory.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QStringList>

class Clock;
class Prompts;

// What the start-up read remembers across the one restart of start-up that
// its recovery may ask for. The caller keeps one for the whole start.
struct SettingsRecoveryState {
    bool backupTried = false;      // the backup was copied in once (the first recovery of this start ran)
    bool problemShown = false;     // a problem with the settings file was already shown
    QDateTime lastRecoveryMessage; // when a recovery message was last shown; invalid: never
};

// The read of the settings file at start-up, with its recovery from a
// missing, empty, damaged or unreadable file: the bad file is set aside as
// quorva_player_bad.ini, the backup quorva_player_bu.ini is copied in and
// start-up runs again; when nothing can be used, built-in values apply.
// Messages go to `prompts`; the 40-second rule reads `clock`. UI thread only.
class SettingsStartUpRead {
public:
    enum class Outcome {
        Read,            // the file was read; `settings` holds it with the value rules applied
        NoSettingsFile,  // neither the file nor its backup exists: empty values, nothing shown
        BuiltInValues,   // a file existed but neither it nor its backup can be used: built-in
                         // values; start-up disables "Change Database", shows the main window and ends
        RestartStartUp,  // the backup was copied in: run start-up again from its first step
        RecoverySkipped, // the read failed within 40 s of a recovery message: start-up goes on
                         // as after Read, with the values read before the failure
    };

    struct Result {
        Outcome outcome = Outcome::NoSettingsFile;
        Settings settings;
        // A settings file existed at start-up (false after NoSettingsFile and
        // BuiltInValues): the Setup screen and the run-time update need it.
        bool settingsFileExisted = false;
        // The country groups in use, which start-up adds to the Selector's country list.
        QStringList countryGroups;
    };

    SettingsStartUpRead(const ProgramDirectory& directory, Prompts& prompts, const Clock& clock,
                        SettingsRecoveryState& state);

    // Runs the read. In every outcome the display size unset in the file (0)
    // is 11000 by 15000 twips, as start-up sets it.
    Result run();

private:
    bool readFile(const QString& path, Settings& settings);
    Result recover(Settings partlyRead);
    void showRecoveryMessage(const QString& text);
    void showProblem(const QString& text);

    ProgramDirectory m_directory;
    Prompts& m_prompts;
    const Clock& m_clock;
    SettingsRecoveryState& m_state;
};
