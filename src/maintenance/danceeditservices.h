#pragma once

#include "database/databasewriter.h"

#include <QString>
#include <QStringList>

#include <functional>

class AudioEngine;
class Clock;
class Holder;
class Notices;
class PathMapper;
class ProgramQueue;
class Prompts;
class Selector;
class Session;
class Settings;
class Timers;

// The playlist being edited ("Create a Playlist"), as the dance maintenance
// screen needs it: renamed entries follow a renamed dance, and an import
// dropped on its rows inserts the new dances there. The playlist editor
// implements it; until it exists the screen is given none.
class PlaylistEntries {
public:
    virtual ~PlaylistEntries() = default;
    // True while the playlist editor is shown.
    virtual bool editorShown() const = 0;
    // Every entry equal to `from` (down to the first blank entry) becomes `to`;
    // the rows are redrawn.
    virtual void renameEntries(const QString& from, const QString& to) = 0;
    // An imported dance goes in at view row `row` (the rows below move down).
    virtual void insertDance(int row, const QString& displayName) = 0;
};

// What the dance maintenance screen ("Update a dance" and the three adding
// modes) works with. Everything outlives the screen. UI thread only.
struct DanceEditServices {
    Session& session; // the dance table, the pick lists, the open database
    Selector& selector;
    ProgramQueue& program;
    Holder& holder;
    AudioEngine& engine;
    Prompts& prompts;
    Notices& notices; // the main window's Notice frame and the 6 s notice timer
    Timers& timers;
    const Clock& clock;
    const Settings& settings;
    const PathMapper& paths;
    QString programDir;
    // The play sequencer's started flag: a dance of the Program is on its way
    // (loaded, playing, paused or counting down).
    std::function<bool()> sequencerStarted;
    // Writes the open database; `questionMode`: a failure asks OK/Cancel and
    // the answer comes back (FailedCancel keeps the screen open).
    std::function<DatabaseWriter::Result(bool questionMode)> writeDatabase;
    // Ctrl+B on the screen: the backup, with the screen's own notice as the caller's.
    std::function<void(Notices& screenNotice)> makeBackup;
    // The playlist editor's entries; null while there is no playlist editor.
    PlaylistEntries* playlist = nullptr;
};
