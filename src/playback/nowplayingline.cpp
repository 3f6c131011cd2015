/*
 * Turns an entry into the text shown, and swaps the pause box's text for the time a SHOW entry is
 * on the line.
 */
#include "playback/nowplayingline.h"

#include "database/entrykind.h"
#include "playback/sequencer.h"
#include "playback/sequencercontext.h"
#include "playback/sequencercontrols.h"

using namespace Entry;

NowPlayingLine::NowPlayingLine(SequencerContext& context)
    : m_c(context)
{
}

void NowPlayingLine::set(const QString& entry)
{
    SequencerState& state = m_c.state;
    SequencerControls& controls = m_c.services.controls;
    const QString text = nowPlayingText(entry);
    // Setting the same entry again on each pause tick ends here, so the special-entry flag and the
    // pause box are left alone.
    if (text == state.nowPlaying)
        return;
    state.nowPlaying = text;
    if (kindOf(entry) == Kind::Show) {
        state.showMessage = showMessage(entry);
        // A message takes almost no pause: the pause box runs a tenth of a second.
        if (!m_pauseBoxKept) {
            // Kept only once: a second SHOW entry straight after the first would otherwise save
            // ".1" as the user's pause.
            m_keptPauseBoxText = controls.pauseBoxText();
            m_pauseBoxKept = true;
        }
        controls.setPauseBoxText(QStringLiteral(".1"));
        m_c.sequencer.applyPauseLength();
    } else if (m_pauseBoxKept) {
        m_pauseBoxKept = false;
        controls.setPauseBoxText(m_keptPauseBoxText);
        m_c.sequencer.applyPauseLength();
    }
    // Judges the converted text, not the entry. The flag is only raised here, never lowered.
    if (const Kind kind = kindOf(text); kind == Kind::Stop || kind == Kind::Teaser || kind == Kind::ShownMessage)
        state.specialEntry = true;
}
