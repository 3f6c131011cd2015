/*
 * Writes the wall-clock time and an estimated finish time into the shared sequencer state.
 * update() itself announces nothing; the timer handler calls m_c.changed() after it so that the
 * new texts get shown.
 */
#include "playback/playerclock.h"

#include "audio/audioengine.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "playback/sequencerclock.h"
#include "playback/sequencercontext.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"
#include "session/session.h"

#include <cmath>

PlayerClock::PlayerClock(SequencerContext& context)
    : m_c(context)
    , m_pausedClockTimer(context.services.timers.create(QStringLiteral("pausedClock")))
{
    m_pausedClockTimer->setInterval(1000);
    m_pausedClockTimer->setOnTimeout([this] {
        update();
        m_c.changed();
    });
}

PlayerClock::~PlayerClock() = default;

void PlayerClock::setPaused(bool paused)
{
    m_pausedClockTimer->setEnabled(paused);
}

void PlayerClock::update()
{
    const SequencerServices& s = m_c.services;
    SequencerState& state = m_c.state;
    const QDateTime now = s.clock.now();
    const SequencerClock::Text clock = SequencerClock::format(now.time());
    state.clockText = clock.time;
    state.clockAmPm = clock.amPm;
    // When none of the three conditions holds, the finish labels keep their last text while the
    // current time still moves on.
    if (state.paused() || !s.queue.row(0).isEmpty() || s.engine.activity() == AudioEngine::Activity::Playing) {
        double rest = SequencerClock::queuedSeconds(s.queue, s.session.dances(), s.controls.pauseLength(), m_lookup);
        rest += SequencerClock::restOfDance(s.engine.duration(), s.engine.position(), s.engine.speed());
        // The rest is in seconds and rounded: 90.6 at 23:59:00 gives 00:00:31. Adding to the full
        // date and time carries it past midnight.
        const SequencerClock::Text finish =
            SequencerClock::format(now.addSecs(static_cast<qint64>(std::llround(rest))).time());
        state.finishText = finish.time;
        state.finishAmPm = finish.amPm;
    }
}
