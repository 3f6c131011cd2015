#include "playback/prevwalk.h"

#include "audio/audioengine.h"
#include "database/entrykind.h"
#include "playback/loadgate.h"
#include "playback/nowplayingline.h"
#include "playback/pausecountdown.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/sequencercontext.h"
#include "playback/sequencerqueue.h"
#include "playback/teaserrun.h"
#include "session/session.h"

#include <algorithm>

namespace {

// Entries Prev passes over: a dance whose file failed, and programmer changes.
bool skippedByPrev(const QString& entry)
{
    return Entry::kindOf(entry) == Entry::Kind::BadFile || RunningLog::isProgrammerEntry(entry);
}

} // namespace

PrevWalk::PrevWalk(SequencerContext& context, LoadGate& gate, NowPlayingLine& line, TeaserRun& teaser,
                   PauseCountdown& pause)
    : m_c(context)
    , m_gate(gate)
    , m_line(line)
    , m_teaser(teaser)
    , m_pause(pause)
{
}

void PrevWalk::run()
{
    if (m_c.state.paused())
        m_c.sequencer.togglePause();
    m_gate.whenSettled([this] { pass(); });
}

// One pass; a pass that meets a failed entry takes it off the evening list
// and runs again.
void PrevWalk::pass()
{
    SequencerState& state = m_c.state;
    Session& session = m_c.services.session;
    AudioEngine& engine = m_c.services.engine;
    m_teaser.cancel();
    m_pause.cancelDelayedStart();
    QStringList list = session.eveningPlayed();
    qsizetype count = list.size();
    if (count == 0) {
        Q_EMIT m_c.sequencer.searchFocusRequested();
        m_c.changed();
        return;
    }
    // Only a failed file is left: there is nothing to go back to, and
    // another pass would only put the same row on top again.
    if (count == 1 && skippedByPrev(list.first()) && !state.specialEntry) {
        Q_EMIT m_c.sequencer.searchFocusRequested();
        m_c.changed();
        return;
    }
    bool wasPlaying = false;
    // With one dance played it simply starts again: putting it on top of the
    // Program as well would play it twice.
    if (count >= 2) {
        wasPlaying = engine.activity() != AudioEngine::Activity::Stopped;
        engine.stopAndReloadAtMarker();
        m_c.services.queue.insertTopRow(wasPlaying ? state.nowPlaying : list.last());
    }
    if (state.specialEntry || (count >= 2 && wasPlaying))
        count = std::max<qsizetype>(0, count - 1);
    if (count >= 1 && skippedByPrev(list.at(count - 1))) {
        count = std::max<qsizetype>(1, count - 1);
        session.setEveningPlayed(list.mid(0, count));
        state.specialEntry = false;
        run();
        return;
    }
    list = list.mid(0, count);
    session.setEveningPlayed(list);
    m_line.set(count >= 1 ? list.at(count - 1) : QString());
    m_c.sequencer.play();
}
