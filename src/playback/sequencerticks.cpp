// The Sequencer's timer work: end detection, progress and countdown, the
// clock, the teaser phases and the delayed start.
#include "audio/audioengine.h"
#include "platform/clock.h"
#include "platform/pathmapper.h"
#include "platform/timers.h"
#include "playback/progressmarker.h"
#include "playback/sequencer.h"
#include "playback/sequencerclock.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"
#include "session/session.h"

#include <cmath>

namespace {

constexpr int MarkerUnits = ProgressMarker::Units;

QString minutesSeconds(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int wholePart(double value)
{
    return static_cast<int>(std::floor(value));
}

} // namespace

void Sequencer::secondTick()
{
    storeSettledDuration();
    if (m_state.started) {
        m_state.lamp = SequencerState::Lamp::Green;
        const int activity = m_s.engine.is_playing();
        // A stall that outlasts a whole tick is a dance that cannot go on; a
        // moment without decoded data (after a seek, a busy disk) is not an end.
        const bool stalledOn = activity == AudioEngine::Stalled && m_stalledLastTick;
        m_stalledLastTick = activity == AudioEngine::Stalled;
        const QString top = m_s.queue.row(0);
        if ((activity == AudioEngine::Stopped || stalledOn) && !top.isEmpty()) {
            // The dance has ended: the top entry is queued up. Enabling a
            // running pause timer does not restart its count.
            if (!m_state.deviceProblem)
                m_timer4->setEnabled(true);
            setNowPlaying(top);
            const int index = lookUp(top);
            const DanceTable& table = m_s.session.dances();
            m_state.fromLine = index < table.count() ? table[index].Country : QString();
            m_state.nowPlayingCaption = SequencerState::QueuingUpCaption;
            Q_EMIT displayRefreshRequested();
            if (!m_s.session.resuming())
                m_s.queue.saveQueueFiles();
        }
    } else if (!m_state.delayedStartPending) {
        m_state.lamp = SequencerState::Lamp::Red;
    }
    clockTick();
    changed();
}

void Sequencer::storeSettledDuration()
{
    if (m_unsettledIndex < 0 || !m_s.engine.durationSettled())
        return;
    DanceTable& table = m_s.session.dances();
    const int index = m_unsettledIndex;
    m_unsettledIndex = -1;
    if (index >= table.count())
        return;
    DanceRecord& record = table[index];
    const double duration = m_s.engine.dance_duration();
    // Only while the dance started is still the one in the engine.
    if (duration > 0 && m_s.engine.get_file_name() == m_s.paths.toNative(record.Folder, record.Filename))
        record.Duration = duration;
}

void Sequencer::progressTick()
{
    const double duration = m_s.engine.dance_duration();
    const double position = m_s.engine.dance_position();
    const long d = std::lround(duration);
    const long p = std::lround(position);
    SequencerState& st = m_state;

    if (m_teaserTimer2->isEnabled()) {
        if (st.elapsedLabel == st.totalLabel)
            m_countdown = st.elapsedLabel.toDouble();
        m_countdown -= 0.09;
        st.elapsedLabel = QString::number(std::max(0, wholePart(m_countdown)));
        const double total = st.totalLabel.toDouble();
        if (total > 0)
            st.progressMarker = std::clamp(wholePart(MarkerUnits * m_countdown / total), 0, MarkerUnits);
    } else if (p < 0 || p == d || st.delayedStartPending) {
        const QString pause = pauseText();
        // The countdown starts afresh when the labels agree, and whenever the
        // tick comes from showing a dance: the last playing tick may round
        // the position below the length and leave the labels apart.
        if (st.elapsedLabel == st.totalLabel || !m_countingDown) {
            m_countingDown = true;
            st.elapsedLabel = pause;
            if (st.delayedStartPending) {
                st.lamp = SequencerState::Lamp::Green;
                st.stoppedShown = false;
                st.showMessage.clear();
            }
            m_countdown = st.elapsedLabel.toDouble();
        }
        st.totalLabel = pause;
        m_countdown -= 0.09;
        const int left = std::max(0, wholePart(m_countdown));
        st.elapsedLabel = QString::number(left);
        // A dance added during the countdown waits only for the rest of it.
        if (m_s.queue.row(0).isEmpty() && left > 0 && !m_timer4->isEnabled())
            m_timer4->setInterval(left * 1000);
        const double total = m_s.controls.pauseLength();
        if (total > 0)
            st.progressMarker = std::clamp(wholePart(MarkerUnits * m_countdown / total), 0, MarkerUnits);
    } else {
        if (d + 1 <= 0)
            return; // nothing measurable loaded: the tick ends quietly
        m_countingDown = false;
        st.elapsedLabel = minutesSeconds(static_cast<int>(p));
        st.totalLabel = minutesSeconds(static_cast<int>(d));
        st.progressMarker = std::clamp(static_cast<int>((MarkerUnits * p + MarkerUnits) / (d + 1)), 0, MarkerUnits);
    }
    changed();
}

void Sequencer::clockTick()
{
    const QDateTime now = m_s.clock.now();
    const SequencerClock::Text clock = SequencerClock::format(now.time());
    m_state.clockText = clock.time;
    m_state.clockAmPm = clock.amPm;
    if (m_state.paused() || !m_s.queue.row(0).isEmpty() || m_s.engine.is_playing() == AudioEngine::Playing) {
        double rest =
            SequencerClock::queuedSeconds(m_s.queue, m_s.session.dances(), m_s.controls.pauseLength(), m_lookup);
        rest += SequencerClock::restOfDance(m_s.engine.dance_duration(), m_s.engine.dance_position(),
                                            m_s.engine.get_dance_speed());
        const SequencerClock::Text finish =
            SequencerClock::format(now.addSecs(static_cast<qint64>(std::llround(rest))).time());
        m_state.finishText = finish.time;
        m_state.finishAmPm = finish.amPm;
    }
}

void Sequencer::teaserSnippetEnded()
{
    stop();
    m_teaserTimer1->setEnabled(false);
    m_teaserTimer2->setInterval(std::max(0, m_options.teaserHoldOffSeconds) * 1000);
    m_teaserTimer2->setEnabled(true);
    m_timer1->setEnabled(true);
    m_state.pauseCyan = false;
    m_state.pauseCaption = QStringLiteral("Pause");
    const QString holdOff = QString::number(m_options.teaserHoldOffSeconds);
    m_state.elapsedLabel = holdOff;
    m_state.totalLabel = holdOff;
    m_state.teaserPhase = SequencerState::TeaserPhase::HoldOff;
    m_state.teaserInProgressShown = true;
    m_state.stoppedShown = false;
    changed();
}

void Sequencer::teaserHoldOffEnded()
{
    play();
    m_teaserTimer2->setEnabled(false);
    m_state.teaserInProgressShown = false;
    m_state.teaserPhase = SequencerState::TeaserPhase::None;
    changed();
}

void Sequencer::delayedStartEnded()
{
    m_state.pauseEnabled = true;
    m_state.playEnabled = true;
    m_state.delayedStartPending = false;
    m_delayStartTimer->setEnabled(false);
    play();
}
