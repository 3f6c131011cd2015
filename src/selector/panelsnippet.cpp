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

PanelSnippet::~PanelSnippet() = default;

bool PanelSnippet::press(const DanceRecord& dance, std::function<void(double length)> measured)
{
    // A press without its release (the window lost the mouse) ends the old snippet first.
    release();
    // A load on its way belongs to a dance the sequencer starts or reloads.
    if (m_engine.activity() != AudioEngine::Activity::Stopped || m_engine.loading())
        return false;
    // The engine looks for the file (off this thread), as it does for the sequencer.
    m_path = m_paths.toNative(dance.Folder, dance.Filename);
    m_name = dance.DisplayName;
    m_active = true;
    const quint64 ticket = ++m_ticket;
    const std::weak_ptr<int> alive = m_alive;
    m_engine.load(m_path, [this, alive, ticket, volume = static_cast<int>(dance.Volume), speed = dance.Speed,
                           measured = std::move(measured)](const AudioEngine::LoadResult& result) {
        // Released (or pressed again) before the dance arrived: nothing to play.
        if (alive.expired() || ticket != m_ticket || !m_active || result.superseded)
            return;
        loaded(volume, speed, measured);
    });
    return true;
}

void PanelSnippet::loaded(int volume, double speed, const std::function<void(double)>& measured)
{
    m_engine.setVolume(volume);
    m_engine.setTempo(speed);
    m_engine.play();
    const double length = m_engine.duration();
    // A file that failed to load reports no length; the record keeps the one it had.
    if (!(length > 0))
        return;
    storeLength(length);
    if (measured)
        measured(length);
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
    if (m_engine.fileName() != m_path)
        return;
    // A header's estimate (MP3) was stored when the dance arrived; by now the
    // decoder has usually measured the exact length, which is what the record
    // should keep.
    if (m_engine.durationSettled()) {
        const double length = m_engine.duration();
        if (length > 0)
            storeLength(length);
    }
    m_engine.stopAndReloadAtMarker();
}
