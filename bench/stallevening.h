#pragma once

#include "audio/playerengine.h"
#include "display/displaycontent.h"
#include "display/displayinputs.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/timers.h"
#include "playback/pausebox.h"
#include "playback/playercontrols.h"
#include "playback/programsequencerqueue.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/tempovolume.h"
#include "playback/tonecontrol.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queueeditor.h"
#include "queue/queuefiles.h"
#include "quietprompts.h"
#include "selector/histogrammodel.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"
#include "session/session.h"
#include "settings/settings.h"

#include <QObject>

#include <memory>

class AudioHost;
class DanceHallDisplay;
class RealTimePull;
class VirtualOutput;

// The player's core parts on one program directory, built and connected as
// the player builds and connects them, with the real engine playing into a
// virtual output that a thread pulls at the sound card's pace, real timers,
// the system clock, and prompts that answer at once. The Dance Hall Display
// is the real window (offscreen is enough) or, without it, its content is
// computed at every refresh the player would make.
//
// All the wiring is in the constructor, so that it can give way to the
// player's own evening object in one place. UI thread only.
class StallEvening final : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString programDir;
        PlayerEngine::FileOpener openFile; // null: the engine's own
        bool displayWindow = true;
    };

    explicit StallEvening(const Options& options, QObject* parent = nullptr);
    ~StallEvening() override;

    // Empty when the database loaded and both lists came back from their files.
    const QString& error() const { return m_error; }

    // The sound card starts pulling and the player's clocks run.
    void start();
    // Play stops; the sound card stops pulling.
    void stop();

    Session& session() { return m_session; }
    ProgramQueue& program() { return *m_program; }
    Holder& holder() { return *m_holder; }
    QueueEditor& queueEditor() { return *m_queueEditor; }
    QueueFiles& queueFiles() { return *m_queueFiles; }
    Selector& selector() { return *m_selector; }
    Sequencer& sequencer() { return *m_sequencer; }
    PlayerEngine& engine() { return *m_engine; }
    // Display refreshes made so far.
    int displayRefreshes() const { return m_refreshes; }
    // Buffers the sound card thread pulled late (a busy machine).
    qint64 lateBuffers() const;

private:
    void openDatabase();
    void buildQueues();
    void buildPlayer();
    void buildSelector();
    void buildDisplay();
    DisplayInputs displayInputs() const;
    void refreshDisplay();
    void applySequencerOptions();

    QString m_dir;
    QString m_error;
    SystemClock m_clock;
    QtTimers m_timers;
    Notices m_notices{m_timers};
    QuietPrompts m_prompts;
    Session m_session;
    Settings m_settings;
    RunningLog m_runningLog{m_dir};
    ToneControl m_tone{m_dir, m_prompts};
    PathMapper m_paths{m_dir};
    std::unique_ptr<AudioHost> m_host;
    std::unique_ptr<PlayerEngine> m_engine;
    VirtualOutput* m_output = nullptr;
    std::unique_ptr<RealTimePull> m_pull;
    std::unique_ptr<ProgramQueue> m_program;
    std::unique_ptr<Holder> m_holder;
    std::unique_ptr<QueueFiles> m_queueFiles;
    std::unique_ptr<QueueEditor> m_queueEditor;
    std::unique_ptr<QueueTarget> m_queue;
    std::unique_ptr<ProgramSequencerQueue> m_sequencerQueue;
    std::unique_ptr<TempoVolume> m_tempoVolume;
    std::unique_ptr<PauseBox> m_pauseBox;
    std::unique_ptr<PlayerControls> m_controls;
    std::unique_ptr<Sequencer> m_sequencer;
    std::unique_ptr<Selector> m_selector;
    std::unique_ptr<HistogramModel> m_histograms;
    std::unique_ptr<DanceHallDisplay> m_display;
    DisplayContent m_content; // without the window: what it would show
    int m_refreshes = 0;
};
