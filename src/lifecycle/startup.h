#pragma once

#include <QString>

#include <functional>

class AudioEngine;
class Chooser;
class Notices;
class Prompts;
class ResumeStep;
class RunSteps;
class RunningLog;
class Session;
class Shell;
class SingleInstance;
struct Settings;

// The player's start-up, in its fixed order: the single-instance check, the
// engine's parts, the settings (with their recovery, which may start the
// whole sequence once more), then either the chooser or the resume of an
// interrupted evening from temp.txt.
class StartUp {
public:
    enum class SettingsOutcome {
        Read,           // the settings file was read (or there is none: empty values)
        BuiltInValues,  // a file exists but neither it nor its backup can be used
        RestartStartUp, // the backup was copied in: start again from the top
    };
    // Reads the settings file with its recovery into `settings`.
    using ReadSettings = std::function<SettingsOutcome(Settings& settings)>;
    // The engine's start-up check: the message to show, empty when all parts work.
    using CheckAudio = std::function<QString()>;

    struct Services {
        Session& session;
        Settings& settings;
        Shell& shell;
        RunSteps& steps;
        Prompts& prompts;
        Notices& notices;
        SingleInstance& instance;
        Chooser& chooser;
        const RunningLog& runningLog;
        ResumeStep& resumeStep;
        AudioEngine& engine;
        ReadSettings readSettings;
        CheckAudio checkAudio;
    };

    enum class Result { Running, EndProcess };

    explicit StartUp(Services services);

    Result run();

    static QString alreadyRunningText();

private:
    Result runOnce(bool& restart);
    void applySettingsThatActAtOnce();
    bool resume();

    Services m_services;
    bool m_restarted = false;
};
