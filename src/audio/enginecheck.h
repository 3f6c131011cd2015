#pragma once

#include <QString>

// The start-up check of the engine's parts: the decoder (FFmpeg), the
// time-stretcher (SoundTouch) and the output (SDL2 and its device). It only
// builds the texts; the caller shows them (error icon) and acts on `action`.
class EngineCheck {
public:
    enum class Action {
        GoOn,
        EndProcess,                // end the program at once
        CloseWithoutSavingSettings // close the main window normally; the settings file is not written
    };
    struct Result {
        Action action = Action::GoOn;
        QString title; // empty: the message box's default title
        QString text;  // empty when all is well
        bool ok() const { return action == Action::GoOn; }
    };
    // What the probes found.
    struct Parts {
        bool decoder = true;
        bool stretcher = true;
        bool output = true;
        bool versionsMatch = true; // the libraries at run time are those the player was built with
        QString builtVersion;      // e.g. "FFmpeg 59", named when they are not
    };

    // Probes the parts: decodes a tiny WAV in memory, stretches a tone, looks for audio drivers.
    static Parts probeParts();
    // The directory the decoder's library was loaded from.
    static QString librariesDirectory();
    // Missing parts, one line each, then the advice and the directory; else a version mismatch.
    static Result partsMessage(const Parts& parts, const QString& directory);
    // probeParts + partsMessage.
    static Result checkParts();
    // The message when the output device could not be opened (empty result when it was).
    static Result deviceMessage(bool opened);
};
