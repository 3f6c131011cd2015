#include "playback/enddetection.h"

#include "audio/audioengine.h"
#include "platform/timers.h"
#include "playback/dancestart.h"
#include "playback/loadgate.h"
#include "playback/nowplayingline.h"
#include "playback/pausecountdown.h"
#include "playback/playerclock.h"
#include "playback/sequencer.h"
#include "playback/sequencercontext.h"
#include "playback/sequencerqueue.h"
#include "session/session.h"

EndDetection::EndDetection(SequencerContext& context, LoadGate& gate, DanceStart& start, PauseCountdown& pause,
                           NowPlayingLine& line, PlayerClock& clock)
    : m_c(context)
    , m_gate(gate)
    , m_start(start)
    , m_pause(pause)
    , m_line(line)
    , m_clock(clock)
    , m_endCheckTimer(context.services.timers.create(QStringLiteral("endCheck")))
{
    m_endCheckTimer->setInterval(1000);
    m_endCheckTimer->setOnTimeout([this] { tick(); });
}

EndDetection::~EndDetection() = default;

void EndDetection::setEnabled(bool enabled)
{
    m_endCheckTimer->setEnabled(enabled);
}

void EndDetection::tick()
{
    SequencerState& state = m_c.state;
    const AudioEngine& engine = m_c.services.engine;
    m_start.storeSettledLength();
    if (state.started) {
        state.lamp = SequencerState::Lamp::Green;
        if (!m_gate.busy() && !engine.loading()) {
            const AudioEngine::Activity activity = engine.activity();
            // A stall that outlasts a whole tick is a dance that cannot go on; a
            // moment without decoded data (after a seek, a busy disk) is not an end.
            const bool stalledOn = activity == AudioEngine::Activity::Stalled && m_stalledLastTick;
            m_stalledLastTick = activity == AudioEngine::Activity::Stalled;
            if ((activity == AudioEngine::Activity::Stopped || stalledOn) && !m_c.services.queue.row(0).isEmpty())
                queueUpNext();
        }
    } else if (!state.delayedStartPending) {
        state.lamp = SequencerState::Lamp::Red;
    }
    m_clock.update();
    m_c.changed();
}

// The dance has ended: the top entry is queued up. This repeats every tick
// through the pause; enabling the running pause timer does not restart its count.
void EndDetection::queueUpNext()
{
    SequencerState& state = m_c.state;
    SequencerQueue& queue = m_c.services.queue;
    if (!state.deviceProblem)
        m_pause.start();
    const QString top = queue.row(0);
    m_line.set(top);
    const DanceTable& table = m_c.services.session.dances();
    const int index = table.FindDanceByName(top);
    state.fromLine = index < table.count() ? table[index].Country : QString();
    state.nowPlayingCaption = SequencerState::QueuingUpCaption;
    Q_EMIT m_c.sequencer.displayRefreshRequested();
    if (!m_c.services.session.resuming())
        queue.SaveQueueFiles();
}
