// The evening's steps at the fixed moments of start-up, the chooser, a
// database opening and shutdown.

#include "audio/audioengine.h"
#include "evening/evening.h"
#include "platform/clock.h"
#include "playback/pausebox.h"
#include "playback/programlog.h"
#include "playback/sequencer.h"
#include "queue/queuefiles.h"
#include "selector/selector.h"
#include "selector/selectorlists.h"

void Evening::prepareEvening()
{
    // The hall's usual sound: the first preset, every start. Loaded before a
    // resumed evening opens its database, so the reverb reminder sees it.
    m_tone.loadFirstPreset();
}

void Evening::applyDatabaseLook(DatabaseId db)
{
    m_selector->setYearBounds(m_settings.yearMin(db), m_settings.yearMax(db));
    // The load that follows fills the Selector at its own step (applySelection).
    m_databaseLoading = true;
    applySequencerOptions();
    Q_EMIT databaseLookApplied(db);
}

void Evening::applyPause(const QString& seconds)
{
    m_pauseBox->set(seconds);
}

void Evening::applySelection()
{
    m_databaseLoading = false;
    m_selector->setLists(
        SelectorLists::countryEntries(m_session.pickLists().countries(), m_settings.usedCountryGroups()),
        SelectorLists::choreographerEntries(m_session.pickLists().choreographers()));
    m_selector->ApplySelection();
    m_selector->warmSearchIndex();
    m_histograms.recompute();
    Q_EMIT selectorRowsChanged();
    // Queue files left by a run that did not end normally come back with the
    // first database, also when no dance had been played (nothing to resume).
    // A resume restores them itself after its replay.
    if (!m_session.resuming())
        restoreQueuesOnce();
}

void Evening::superClear()
{
    m_selector->superClear();
}

void Evening::remindReverb()
{
    m_tone.showReverbReminderOnce(m_s.notices);
}

void Evening::finishStartUp()
{
    const int remembered = m_settings.rememberedRepertoire;
    m_selector->setStartupChoices(static_cast<std::uint8_t>(remembered < 0 ? 0 : remembered & 0xff),
                                  m_settings.searchSubstrings);
    for (int band = 0; band < ToneControl::BandCount; ++band)
        m_s.engine.applyTone(static_cast<AudioEngine::ToneBand>(band));
    applySequencerOptions();
    m_sequencer->startUp();
}

void Evening::refreshPlayerPanel()
{
    Q_EMIT playerStateShown();
}

void Evening::restoreQueues()
{
    restoreQueuesOnce();
}

void Evening::restoreQueuesOnce()
{
    if (m_queuesRestored)
        return;
    m_queuesRestored = true;
    m_queueFiles->LoadQueueFiles();
}

void Evening::finishRecoveryWrites()
{
    m_queueFiles->flush();
    m_runningLog.flush();
}

void Evening::writeProgramLog()
{
    const QString finish = m_sequencer->state().clockText;
    ProgramLog::writeAtExit(m_session, m_paths.folderToNative(m_settings.logFolder(m_session.database())),
                            m_s.clock.today(),
                            finish.isEmpty() ? ProgramLog::clockLabel(m_s.clock.now().time()) : finish);
}
