#pragma once

#include "audio/engineslot.h"
#include "audio/playerengine.h"
#include "evening/evening.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/timers.h"
#include "quietprompts.h"

#include <QObject>

#include <memory>

class DanceHallDisplay;
class DisplayWindow;
class RealTimePull;
class Shell;

// The player's evening on one program directory, started as the player
// starts it (settings, the chooser's first programmer, the database, the
// queue files), with the real engine playing into a virtual output that a
// thread pulls at the sound card's pace, real timers, the system clock, and
// prompts that answer at once. The Dance Hall Display is the real window
// (offscreen is enough) or, without it, its content is computed at every
// refresh the player would make. UI thread only.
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

    // Empty when the evening started with its database open.
    const QString& error() const { return m_error; }

    // The sound card starts pulling.
    void start();
    // Play stops; the sound card stops pulling.
    void stop();

    Evening& evening() { return *m_evening; }
    PlayerEngine& engine() { return *m_playerEngine; }
    // Display refreshes made so far.
    int displayRefreshes() const { return m_refreshes; }
    // Buffers the sound card thread pulled late (a busy machine).
    qint64 lateBuffers() const;

private:
    QString startEngine(const PlayerEngine::FileOpener& openFile);

    QString m_error;
    SystemClock m_clock;
    QtTimers m_timers;
    Notices m_notices{m_timers};
    QuietPrompts m_prompts;
    std::unique_ptr<Shell> m_shell;
    EngineSlot m_engine;
    PlayerEngine* m_playerEngine = nullptr;
    std::unique_ptr<RealTimePull> m_pull;
    // Built after the evening, gone before it: the evening holds a pointer.
    std::unique_ptr<DanceHallDisplay> m_window;
    std::unique_ptr<DisplayWindow> m_display;
    std::unique_ptr<Evening> m_evening;
    int m_refreshes = 0;
};
