#include "selector/panelsnippet.h"

#include "audio/audioengine.h"
#include "database/dancetable.h"
#include "platform/pathmapper.h"

PanelSnippet::PanelSnippet(AudioEngine& engine, const PathMapper& paths, DanceTable& table)
    : m_engine(engine)
    , m_paths(paths)
    , m_table(table)
{
}

std::optional<double> PanelSnippet::press(const DanceRecord& dance)
{
    // A press without its release (the window lost the mouse) ends the old snippet first.
    release();
    if (m_engine.is_playing() != AudioEngine::Stopped)
        return std::nullopt;
    m_path = PathMapper::resolveCaseInsensitive(m_paths.toNative(dance.Folder, dance.Filename));
    m_engine.dance_name(m_path);
    m_engine.dance_volume(dance.Volume);
    m_engine.dance_tempo(dance.Speed);
    m_engine.play();
    m_active = true;
    const double length = m_engine.dance_duration();
    // A file that failed to load reports no length; the record keeps the one it had.
    if (!(length > 0))
        return std::nullopt;
    m_name = dance.DisplayName;
    storeLength(length);
    return length;
}

void PanelSnippet::storeLength(double length)
{
    const int index = m_table.FindDanceByName(m_name);
    if (index < m_table.count())
        m_table[index].Duration = length;
}

void PanelSnippet::release()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_engine.get_file_name() != m_path)
        return;
    // A header's estimate (MP3) was stored at the press; by now the decoder has
    // usually measured the exact length, which is what the record should keep.
    if (m_engine.durationSettled()) {
        const double length = m_engine.dance_duration();
        if (length > 0)
            storeLength(length);
    }
    m_engine.stopdance(0);
}
