#include "stallevening.h"

#include "audio/audiohost.h"
#include "audio/virtualoutput.h"
#include "database/databasecontext.h"
#include "database/databaseloader.h"
#include "display/displayclock.h"
#include "display/monitorpositionfile.h"
#include "display/refreshdisplay.h"
#include "platform/programdirectory.h"
#include "playback/specialentries.h"
#include "queue/programqueuetarget.h"
#include "realtimepull.h"
#include "selector/rowlook.h"
#include "selector/selectorlists.h"
#include "ui/display/dancehalldisplay.h"

#include <QDir>

#include <algorithm>

namespace {

// The values the engine reads from the player: the tone sliders, the volume
// and tempo sliders, the progress marker and the dance started last.
class PlayerValues final : public AudioHost {
public:
    PlayerValues(const ToneControl& tone, const PathMapper& paths)
        : m_tone(tone)
        , m_paths(paths)
    {
    }
    void setPlayer(const TempoVolume* tempoVolume, const Sequencer* sequencer, const DanceTable* dances)
    {
        m_tempoVolume = tempoVolume;
        m_sequencer = sequencer;
        m_dances = dances;
    }
    int toneSlider(int band) const override { return m_tone.value(band); }
    int volumeSlider() const override { return m_tempoVolume ? m_tempoVolume->volume() : 0; }
    int tempoSlider() const override { return m_tempoVolume ? m_tempoVolume->tempo() : 0; }
    int progressMarker() const override { return m_sequencer ? m_sequencer->state().progressMarker : 0; }
    QString lastStartedPath() const override
    {
        if (!m_sequencer || !m_dances)
            return {};
        const QString& name = m_sequencer->state().prevDanceName;
        const int index = m_dances->FindDanceByName(name);
        if (name.isEmpty() || index >= m_dances->count())
            return {};
        const DanceRecord& dance = (*m_dances)[index];
        return PathMapper::resolveCaseInsensitive(m_paths.toNative(dance.Folder, dance.Filename));
    }

private:
    const ToneControl& m_tone;
    const PathMapper& m_paths;
    const TempoVolume* m_tempoVolume = nullptr;
    const Sequencer* m_sequencer = nullptr;
    const DanceTable* m_dances = nullptr;
};

// A hall's settings: the setup's values with a short pause and teaser, the
// played dances struck through, the display on with its duration.
Settings eveningSettings()
{
    Settings s = Settings::setupInitialValues();
    s.setPauseText(DatabaseId::International, QStringLiteral("1"));
    s.teaserPlaySeconds = 2;
    s.teaserHoldOffSeconds = 2;
    s.setDuplicateWarning(DatabaseId::International, true);
    s.setYearRange(DatabaseId::International, 1950, 2025);
    s.setDisplayOnSecondMonitor(true);
    s.showDuration = true;
    s.rememberedRepertoire = 0;
    return s;
}

} // namespace

StallEvening::StallEvening(const Options& options, QObject* parent)
    : QObject(parent)
    , m_dir(options.programDir)
    , m_settings(eveningSettings())
{
    // Bass up a little and some reverb: the whole chain works in the callback.
    m_tone.setValue(ToneControl::Bass, 12);
    m_tone.setValue(ToneControl::Reverb, 15);
    auto host = std::make_unique<PlayerValues>(m_tone, m_paths);
    PlayerValues* values = host.get();
    m_host = std::move(host);
    auto output = std::make_unique<VirtualOutput>(1024);
    m_output = output.get();
    m_engine =
        std::make_unique<PlayerEngine>(*m_host, std::move(output), PlayerEngine::CdTrackOpener{}, options.openFile);
    m_pull = std::make_unique<RealTimePull>(*m_output);
    connect(&m_tone, &ToneControl::valueChanged, this, [this](int band) { m_engine->UpdateFX(band); });

    openDatabase();
    buildQueues();
    buildPlayer();
    values->setPlayer(m_tempoVolume.get(), m_sequencer.get(), &m_session.dances());
    buildSelector();
    buildDisplay();
    m_queueFiles->LoadQueueFiles();
    if (m_error.isEmpty() && m_program->count() == 0)
        m_error = QStringLiteral("the Program did not come back from its file");
    m_pauseBox->set(m_settings.pauseText(m_session.database()));
    applySequencerOptions();
    for (int band = 0; band < ToneControl::BandCount; ++band)
        m_engine->UpdateFX(band);
    if (options.displayWindow) {
        m_display = std::make_unique<DanceHallDisplay>(m_settings, m_dir);
        m_display->setAttribute(Qt::WA_ShowWithoutActivating);
        m_display->setInputsProvider([this] { return displayInputs(); });
        const int background = m_settings.panelBackground;
        m_display->ApplyDisplayBackColor(background < 0 ? DisplayColour::Black : background);
        m_display->switchOn();
    }
    refreshDisplay();
}

StallEvening::~StallEvening()
{
    stop();
}

void StallEvening::openDatabase()
{
    m_session.setProgrammer(QStringLiteral("Guest"));
    m_session.setDatabase(DatabaseId::International);
    DatabaseContext context{m_dir, DatabaseId::International, m_prompts, m_notices, m_clock};
    DatabaseLoader loader(context, m_session.pickLists());
    if (loader.load(m_session.dances()) != DatabaseLoader::Outcome::Loaded)
        m_error = QStringLiteral("the database did not load");
    m_session.setDatabaseOpened(true);
    m_session.setEveningDatabase(DatabaseId::International);
    m_session.notifyDancesReset();
}

void StallEvening::buildQueues()
{
    const QueueContext context{m_session.dances(), m_prompts, m_notices, m_clock, [this] {
                                   return RowLook::Colours::fromSettings(m_settings, m_session.database());
                               }};
    m_program = std::make_unique<ProgramQueue>(context);
    m_holder = std::make_unique<Holder>(context);
    m_queueFiles = std::make_unique<QueueFiles>(ProgramDirectory(m_dir), *m_program, *m_holder);
    m_queueFiles->setWritesHeld([this] { return m_session.resuming(); });
    m_queueEditor = std::make_unique<QueueEditor>(*m_program, *m_holder, m_notices);
    m_queue = std::make_unique<ProgramQueueTarget>(*m_program);
}

void StallEvening::buildPlayer()
{
    m_sequencerQueue = std::make_unique<ProgramSequencerQueue>(*m_program, *m_queueEditor, *m_queueFiles);
    m_tempoVolume = std::make_unique<TempoVolume>(
        m_session.dances(), *m_engine, [this] { return m_sequencer ? m_sequencer->state().nowPlaying : QString(); });
    m_pauseBox = std::make_unique<PauseBox>(
        [this](const QString& text) { m_settings.setPauseText(m_session.database(), text); });
    m_controls = std::make_unique<PlayerControls>(*m_tempoVolume, *m_pauseBox);
    m_sequencer =
        std::make_unique<Sequencer>(Sequencer::Services{m_session, *m_sequencerQueue, *m_controls, *m_engine, m_timers,
                                                        m_clock, m_prompts, m_notices, m_runningLog, m_paths, m_dir});
}

void StallEvening::buildSelector()
{
    m_selector = std::make_unique<Selector>(m_session.dances(), m_clock, *m_queue);
    m_histograms = std::make_unique<HistogramModel>(m_session.dances());
    // The histograms' "Queue" box counts the dances waiting in the Program.
    m_histograms->setProgramRows([this] { return m_program->texts(); });
    connect(m_program.get(), &ProgramQueue::changed, this, [this] {
        if (m_histograms->queueTicked())
            m_histograms->recompute();
    });
    connect(m_sequencer.get(), &Sequencer::histogramsRefreshRequested, this, [this] { m_histograms->recompute(); });
    connect(m_sequencer.get(), &Sequencer::danceCounted, this, [this](int index) {
        if (index >= 0 && index < m_session.dances().count())
            m_histograms->addPlayed(m_session.dances()[index]);
    });
    connect(m_sequencer.get(), &Sequencer::danceCrossedOut, this, [this](int index) {
        if (index >= 0 && index < m_session.dances().count())
            m_selector->markCrossedOut(m_session.dances()[index].DisplayName);
    });
    const DatabaseId db = m_session.database();
    m_selector->setStartupChoices(static_cast<std::uint8_t>(m_settings.rememberedRepertoire & 0xff),
                                  m_settings.searchSubstrings);
    m_selector->setYearBounds(m_settings.yearMin(db), m_settings.yearMax(db));
    m_selector->setLists(
        SelectorLists::countryEntries(m_session.pickLists().countries(), m_settings.usedCountryGroups()),
        SelectorLists::choreographerEntries(m_session.pickLists().choreographers()));
    m_selector->ApplySelection();
    m_histograms->recompute();
}

void StallEvening::buildDisplay()
{
    // What the hall sees follows the Program and the player.
    connect(m_program.get(), &ProgramQueue::changed, this, &StallEvening::refreshDisplay);
    connect(m_sequencer.get(), &Sequencer::displayRefreshRequested, this, &StallEvening::refreshDisplay);
    connect(m_sequencer.get(), &Sequencer::stateChanged, this, [this] {
        if (!m_display)
            return;
        m_display->setClockText(DisplayClock::clockText(m_clock.now().time(), false));
        m_display->setProgress(m_sequencer->state().progressMarker, 3900);
    });
    m_queueFiles->setDisplayPositionWriter([this] {
        if (m_display && m_display->isOn())
            MonitorPositionFile::write(m_dir, m_display->positionTwips());
    });
}

DisplayInputs StallEvening::displayInputs() const
{
    const SequencerState& state = m_sequencer->state();
    const DatabaseId db = m_session.database();
    DisplayInputs in;
    in.nowPlayingLine = state.nowPlaying;
    in.heading = state.nowPlayingCaption.isEmpty() ? QStringLiteral("Now Playing:") : state.nowPlayingCaption;
    in.originCaption = m_settings.showCountry(db) ? QStringLiteral("From:") : QStringLiteral("By:");
    in.originText = state.fromLine;
    in.showMessage = state.showMessage.isEmpty() ? QString() : state.showMessage + SpecialEntries::ShowMark;
    const QStringList texts = m_program->texts();
    for (int i = 0; i < static_cast<int>(in.program.size()) && i < texts.size(); ++i) {
        const ProgramEntry& entry = i < ProgramQueue::RowCount ? m_program->row(i) : m_program->entryFor(texts[i]);
        in.program[static_cast<size_t>(i)] = {entry.text, entry.colour < 0 ? DisplayColour::White : entry.colour};
    }
    const QStringList& played = m_session.playedEarlier().entries();
    const int first = std::max(0, static_cast<int>(played.size()) - static_cast<int>(in.playedEarlier.size()));
    for (int i = first, row = 0; i < played.size(); ++i, ++row) {
        const int colour = m_program->danceColour(played[i]);
        in.playedEarlier[static_cast<size_t>(row)] = {played[i], colour < 0 ? DisplayColour::White : colour};
    }
    const RowLook::Colours colours = RowLook::Colours::fromSettings(m_settings, db);
    for (int i = 0; i < 8; ++i) {
        in.typeCaptions[static_cast<size_t>(i)] = m_settings.typeCaption(db, i);
        in.typeColours[static_cast<size_t>(i)] = colours.typeColours[static_cast<size_t>(i)];
    }
    in.programmer = m_session.programmer();
    in.dances = &m_session.dances();
    in.pictureExists = DisplayInputs::picturesIn(QDir(m_dir).filePath(QStringLiteral("pictures")));
    return in;
}

void StallEvening::refreshDisplay()
{
    ++m_refreshes;
    if (m_display) {
        if (m_display->isOn())
            m_display->RefreshDisplay();
        return;
    }
    DisplayInputs inputs = displayInputs();
    inputs.options.showDuration = m_settings.showDuration;
    m_content = RefreshDisplay(inputs, m_content);
}

void StallEvening::applySequencerOptions()
{
    Sequencer::Options options;
    options.teaserPlaySeconds = m_settings.teaserPlaySeconds;
    options.teaserHoldOffSeconds = m_settings.teaserHoldOffSeconds;
    options.autoTeachOnSecondPlay = m_settings.recordTeachingDate;
    options.fromLineChoreographer = !m_settings.showCountry(m_session.database());
    options.duplicateWarning = m_settings.duplicateWarning(m_session.database());
    options.developerMode = !m_settings.mouseWheelHook();
    m_sequencer->setOptions(options);
}

void StallEvening::start()
{
    m_pull->start();
    m_sequencer->startUp();
}

void StallEvening::stop()
{
    if (m_sequencer && m_engine->is_playing() != AudioEngine::Stopped)
        m_sequencer->stop();
    m_pull->stop();
}

qint64 StallEvening::lateBuffers() const
{
    return m_pull->lateBuffers();
}
