#pragma once

#include <QString>

#include <optional>

class AudioEngine;
class DanceTable;
class PathMapper;
struct DanceRecord;

// The snippet a right press on a Selector row box plays: while the button is
// held the dance plays from its start at its saved volume and speed, unless
// something is playing already (then nothing is heard and nothing is
// disturbed). On release the snippet stops and the engine reloads the dance it
// held before at the position it had (the engine's stopdance(0)). UI thread only.
class PanelSnippet {
public:
    // All three must outlive the snippet. The table receives the lengths the
    // engine measures.
    PanelSnippet(AudioEngine& engine, const PathMapper& paths, DanceTable& table);

    // Right press on the row box of `dance`. Returns the length the engine
    // measured when a snippet started and the file has a length (it is also
    // stored in the table's record); nothing otherwise.
    std::optional<double> press(const DanceRecord& dance);
    // Right release. Stops the snippet only while the engine still holds it:
    // a dance the sequencer started meanwhile keeps playing. A length measured
    // exactly since the press replaces the estimate stored then.
    void release();
    bool playing() const { return m_active; }

private:
    void storeLength(double length);

    AudioEngine& m_engine;
    const PathMapper& m_paths;
    DanceTable& m_table;
    bool m_active = false;
    QString m_path;
    QString m_name;
};
