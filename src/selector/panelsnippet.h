#pragma once

#include <QString>

#include <functional>
#include <memory>

class AudioEngine;
class DanceTable;
class PathMapper;
struct DanceRecord;

// The snippet a right press on a Selector row box plays: while the button is
// held the dance plays from its start at its saved volume and speed, unless
// something is playing or loading already (then nothing is heard and nothing
// is disturbed). On release the snippet stops and the engine reloads the
// dance it held before at the position it had (the engine's reload at the
// marker). The engine loads off the UI thread: the snippet plays, and its
// length is known, once the dance has arrived. UI thread only.
class PanelSnippet {
public:
    // All three must outlive the snippet. The table receives the lengths the
    // engine measures.
    PanelSnippet(AudioEngine& engine, const PathMapper& paths, DanceTable& table);
    ~PanelSnippet();
    PanelSnippet(const PanelSnippet&) = delete;
    PanelSnippet& operator=(const PanelSnippet&) = delete;

    // Right press on the row box of `dance`: true when a snippet was asked
    // for. When the dance has loaded (the button still held) it plays, and
    // when the engine reports a length it is stored in the table's record and
    // passed to `measured`. A file that fails to load keeps the length its
    // record had.
    bool press(const DanceRecord& dance, std::function<void(double length)> measured = {});
    // Right release. Stops the snippet only while the engine still holds it:
    // a dance the sequencer started meanwhile keeps playing. A length measured
    // exactly since the press replaces the estimate stored then.
    void release();
    bool playing() const { return m_active; }

private:
    void loaded(int volume, double speed, const std::function<void(double)>& measured);
    void storeLength(double length);

    AudioEngine& m_engine;
    const PathMapper& m_paths;
    DanceTable& m_table;
    bool m_active = false;
    QString m_path;
    QString m_name;
    quint64 m_ticket = 0;
    // Answers that arrive after the snippet is gone are dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
