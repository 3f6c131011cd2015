/*
 * Decides on each timer tick who writes the progress labels: the pause countdown or the dance's
 * own position. Listeners are told once at the end, except on the ticks that return early and
 * leave the labels as they were.
 */
#include "playback/playprogress.h"

#include "audio/audioengine.h"
#include "platform/timers.h"
#include "playback/pausecountdown.h"
#include "playback/progressmarker.h"
#include "playback/sequencercontext.h"
#include "playback/teaserrun.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MarkerUnits = ProgressMarker::Units;

QString minutesSeconds(int seconds)
{
    // Minutes are not padded and seconds are: 65 gives "1:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

PlayProgress::PlayProgress(SequencerContext& context, PauseCountdown& pause, TeaserRun& teaser)
    : m_c(context)
    , m_pause(pause)
    , m_teaser(teaser)
    , m_progressTimer(context.services.timers.create(QStringLiteral("progress")))
{
    m_progressTimer->setInterval(100);
    m_progressTimer->setOnTimeout([this] { tick(); });
}

PlayProgress::~PlayProgress() = default;

void PlayProgress::start()
{
    m_progressTimer->setEnabled(true);
}

void PlayProgress::tick()
{
    const AudioEngine& engine = m_c.services.engine;
    SequencerState& st = m_c.state;
    if (m_teaser.inHoldOff()) {
        m_pause.tickHoldOff();
    } else if (st.delayedStartPending) {
        m_pause.tickPause();
    } else if (engine.loading()) {
        return; // nothing to show until the dance has arrived
    } else {
        const long d = std::lround(engine.duration());
        const long p = std::lround(engine.position());
        // Equal rounded values mean the dance is at its end, or that both are 0, so the pause is
        // counted instead.
        if (p < 0 || p == d) {
            m_pause.tickPause();
        } else {
            if (d + 1 <= 0)
                return; // nothing measurable loaded: the tick ends quietly
            m_pause.stopCounting();
            st.elapsedLabel = minutesSeconds(static_cast<int>(p));
            st.totalLabel = minutesSeconds(static_cast<int>(d));
            // With d = 179, p = 0 gives 3900 / 180 = 21 and p = 90 gives 354900 / 180 = 1971. The
            // clamp holds a position past the duration at the right end.
            st.progressMarker = std::clamp(static_cast<int>((MarkerUnits * p + MarkerUnits) / (d + 1)), 0, MarkerUnits);
        }
    }
    m_c.changed();
}
