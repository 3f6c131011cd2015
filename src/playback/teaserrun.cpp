/*
 * Runs a teaser in steps driven by two timers. beginSnippet() starts the first; its timeout stops
 * the sequencer and leads to holdOff(), which starts the second, whose timeout plays the whole
 * dance. Each step passes through the load gate instead of running straight from the timeout. The
 * phase and display fields live in the shared sequencer state, while running() and inHoldOff() ask
 * the timers.
 */
#include "playback/teaserrun.h"

#include "platform/timers.h"
#include "playback/loadgate.h"
#include "playback/sequencer.h"
#include "playback/sequencercontext.h"

#include <algorithm>

TeaserRun::TeaserRun(SequencerContext& context, LoadGate& gate, std::function<void()> showProgress)
    : m_c(context)
    , m_gate(gate)
    , m_showProgress(std::move(showProgress))
    , m_teaserSnippetTimer(context.services.timers.create(QStringLiteral("teaserSnippet")))
    , m_teaserHoldOffTimer(context.services.timers.create(QStringLiteral("teaserHoldOff")))
{
    m_teaserSnippetTimer->setOnTimeout([this] { m_gate.whenIdle(*m_teaserSnippetTimer, [this] { snippetOver(); }); });
    m_teaserHoldOffTimer->setOnTimeout([this] { m_gate.whenIdle(*m_teaserHoldOffTimer, [this] { holdOffOver(); }); });
}

TeaserRun::~TeaserRun() = default;

void TeaserRun::beginSnippet()
{
    // A negative setting counts as 0; a setting of 15 gives an interval of 15000.
    m_teaserSnippetTimer->setInterval(std::max(0, m_c.options.teaserPlaySeconds) * 1000);
    m_teaserSnippetTimer->setEnabled(true);
    m_c.state.teaserPhase = SequencerState::TeaserPhase::Snippet;
    m_c.state.teaserInProgressShown = true;
}

void TeaserRun::cancel()
{
    // teaserInProgressShown is not touched here, so a caller that wants it off must clear it.
    m_teaserSnippetTimer->setEnabled(false);
    m_teaserHoldOffTimer->setEnabled(false);
    m_c.state.teaserPhase = SequencerState::TeaserPhase::None;
}

bool TeaserRun::running() const
{
    return m_teaserSnippetTimer->isEnabled() || m_teaserHoldOffTimer->isEnabled();
}

bool TeaserRun::inHoldOff() const
{
    return m_teaserHoldOffTimer->isEnabled();
}

void TeaserRun::snippetOver()
{
    m_c.sequencer.stop();
    // holdOff() then overwrites the pause caption, the labels and stoppedShown, whatever the stop
    // left in them.
    m_gate.whenSettled([this] { holdOff(); });
}

void TeaserRun::holdOff()
{
    SequencerState& st = m_c.state;
    m_teaserSnippetTimer->setEnabled(false);
    m_teaserHoldOffTimer->setInterval(std::max(0, m_c.options.teaserHoldOffSeconds) * 1000);
    m_teaserHoldOffTimer->setEnabled(true);
    m_showProgress();
    st.pauseCyan = false;
    st.pauseCaption = QStringLiteral("Pause");
    // Elapsed and total both start at the full hold-off, for instance "8" and "8"; the countdown
    // itself is not done here.
    const QString seconds = QString::number(m_c.options.teaserHoldOffSeconds);
    st.elapsedLabel = seconds;
    st.totalLabel = seconds;
    st.teaserPhase = SequencerState::TeaserPhase::HoldOff;
    st.teaserInProgressShown = true;
    st.stoppedShown = false;
    // Called once, after all the fields are set, so that nobody is told of a half-written
    // hold-off.
    m_c.changed();
}

void TeaserRun::holdOffOver()
{
    // teaserPhase is not reset before this call, so code reached from play() can still see that it
    // ends a hold-off.
    m_c.sequencer.play();
    // Play starts the whole dance; once it has, the run is over.
    m_gate.whenSettled([this] {
        m_teaserHoldOffTimer->setEnabled(false);
        m_c.state.teaserInProgressShown = false;
        m_c.state.teaserPhase = SequencerState::TeaserPhase::None;
        m_c.changed();
    });
}
