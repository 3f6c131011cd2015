/*
 * Runs the two timers that lead to the next dance and works out the countdown on the labels and
 * the progress marker. The timers decide when the pause or the delay is over; tickPause() and
 * tickHoldOff() only change what is shown, apart from one shortened interval. Both ticks share
 * m_countdown, which starts again from the elapsed label when the two labels agree.
 */
#include "playback/pausecountdown.h"

#include "platform/timers.h"
#include "playback/loadgate.h"
#include "playback/progressmarker.h"
#include "playback/sequencercontext.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MarkerUnits = ProgressMarker::Units;

int wholePart(double value)
{
    return static_cast<int>(std::floor(value));
}

} // namespace

PauseCountdown::PauseCountdown(SequencerContext& context, LoadGate& gate, std::function<void()> pauseOver,
                               std::function<void()> delayOver)
    : m_c(context)
    , m_pauseTimer(context.services.timers.create(QStringLiteral("pause")))
    , m_delayedStartTimer(context.services.timers.create(QStringLiteral("delayedStart")))
{
    m_pauseTimer->setInterval(pauseMs());
    // A firing during a load waits at the gate and is dropped if the timer has been turned off by
    // then. The gate is held by reference and has to outlive both timers.
    m_pauseTimer->setOnTimeout([this, &gate, over = std::move(pauseOver)] { gate.whenIdle(*m_pauseTimer, over); });
    m_delayedStartTimer->setOnTimeout(
        [this, &gate, over = std::move(delayOver)] { gate.whenIdle(*m_delayedStartTimer, over); });
}

PauseCountdown::~PauseCountdown() = default;

int PauseCountdown::pauseMs() const
{
    // Never below 1 ms: a length of 0.0004 s rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(m_c.services.controls.pauseLength() * 1000)));
}

QString PauseCountdown::pauseText() const
{
    return QString::number(m_c.services.controls.pauseLength());
}

bool PauseCountdown::running() const
{
    return m_pauseTimer->isEnabled();
}

void PauseCountdown::start()
{
    m_pauseTimer->setEnabled(true);
}

void PauseCountdown::cancel()
{
    m_pauseTimer->setEnabled(false);
}

void PauseCountdown::resetInterval()
{
    m_pauseTimer->setInterval(pauseMs());
}

void PauseCountdown::applyPauseLength()
{
    m_c.state.pauseLength = m_c.services.controls.pauseLength();
    resetInterval();
    m_c.changed();
}

void PauseCountdown::startDelayedStart()
{
    // Turned off first so that a second call counts the full delay again; enabling a running timer
    // would not restart it.
    m_delayedStartTimer->setEnabled(false);
    m_delayedStartTimer->setInterval(pauseMs());
    m_delayedStartTimer->setEnabled(true);
    m_c.state.delayedStartPending = true;
}

void PauseCountdown::cancelDelayedStart()
{
    m_delayedStartTimer->setEnabled(false);
    m_c.state.delayedStartPending = false;
}

void PauseCountdown::tickPause()
{
    SequencerState& st = m_c.state;
    const QString pause = pauseText();
    // The countdown starts afresh when the labels agree, and whenever the
    // tick comes from showing a dance: the last playing tick may round the
    // position below the length and leave the labels apart.
    if (st.elapsedLabel == st.totalLabel || !m_countingDown) {
        m_countingDown = true;
        st.elapsedLabel = pause;
        // EndDetection's tick leaves the lamp alone while a delayed start is pending, so the green
        // set here is not turned red.
        if (st.delayedStartPending) {
            st.lamp = SequencerState::Lamp::Green;
            st.stoppedShown = false;
            st.showMessage.clear();
        }
        m_countdown = st.elapsedLabel.toDouble();
    }
    st.totalLabel = pause;
    // With a pause of 3 the first tick gives 2.91, so the label shows "2" against a total of "3".
    // The labels now differ, and the next tick goes on from 2.91 instead of starting afresh.
    m_countdown -= 0.09;
    const int left = std::max(0, wholePart(m_countdown));
    st.elapsedLabel = QString::number(left);
    // A dance added during the countdown waits only for the rest of it.
    if (m_c.services.queue.row(0).isEmpty() && left > 0 && !m_pauseTimer->isEnabled())
        m_pauseTimer->setInterval(left * 1000);
    // Guards the division. The clamp is needed because m_countdown itself is not held at zero and
    // goes negative when ticks continue past the end.
    const double total = m_c.services.controls.pauseLength();
    if (total > 0)
        st.progressMarker = std::clamp(wholePart(MarkerUnits * m_countdown / total), 0, MarkerUnits);
}

// Counts down from whatever length the labels already hold, where tickPause() takes it from the
// pause box. The pause timer's interval is not touched.
void PauseCountdown::tickHoldOff()
{
    SequencerState& st = m_c.state;
    if (st.elapsedLabel == st.totalLabel)
        m_countdown = st.elapsedLabel.toDouble();
    m_countdown -= 0.09;
    st.elapsedLabel = QString::number(std::max(0, wholePart(m_countdown)));
    const double total = st.totalLabel.toDouble();
    if (total > 0)
        st.progressMarker = std::clamp(wholePart(MarkerUnits * m_countdown / total), 0, MarkerUnits);
}
