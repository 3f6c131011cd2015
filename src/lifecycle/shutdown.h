#pragma once

#include <QString>

#include <functional>

class AudioEngine;
class Prompts;
class Session;
class RunSteps;
class Shell;

// The end of a run: the questions of "Exit" and of the close box, and the
// shutdown itself, whose every step runs even when an earlier one fails.
class Shutdown {
public:
    struct Services {
        Session& session;
        Shell& shell;
        RunSteps& steps;
        Prompts& prompts;
        AudioEngine& engine;
        QString programDir;
        std::function<bool()> doTradPopups;
        // Writes the open database; false when it failed (reported by the writer).
        std::function<bool()> writeDatabase;
        // The settings file's run-time update.
        std::function<void()> updateSettings;
    };

    explicit Shutdown(Services services);

    // "Exit": true when the program should end now.
    bool exitRequested();
    // The close box: true when the window may close (and the program end).
    bool closeRequested();
    // Runs every step; the caller then ends the process.
    void run();

    // The files an interrupted evening is rebuilt from.
    static QStringList recoveryFileNames();

private:
    Services m_services;
    bool m_done = false;
};
