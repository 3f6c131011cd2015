/*
 * Runs a whole evening against a virtual sound card and counts the display refreshes it asks for.
 * The constructor wires the evening to a shell without windows and to a display that forwards to
 * the real window or computes the content itself, then starts the evening and answers the chooser.
 * The engine is made through a callback handed to the evening, which also creates the puller of
 * its output. Nothing is pulled until start(); stop() ends playing first and pulling second. A
 * failed start-up is reported as text in m_error, not thrown.
 */
#include "stallevening.h"

#include "audio/virtualoutput.h"
#include "display/displaywindow.h"
#include "display/refreshdisplay.h"
#include "evening/eveningaudiohost.h"
#include "lifecycle/chooser.h"
#include "lifecycle/shell.h"
#include "playback/sequencer.h"
#include "playback/tonecontrol.h"
#include "queue/programqueue.h"
#include "realtimepull.h"
#include "ui/display/dancehalldisplay.h"

namespace {

// No windows to show or hide, nothing to end: the evening runs until the bench stops it.
class QuietShell final : public Shell {
public:
    void showStartingUp(bool) override {}
    // Kept because the evening can ask for it again through mainWindowVisible().
    void showMainWindow(bool visible) override { m_mainVisible = visible; }
    bool mainWindowVisible() const override { return m_mainVisible; }
    void setMainTitle(const QString&) override {}
    void setProgrammerLabel(const QString&) override {}
    void setChangeDatabaseEnabled(bool) override {}
    void setBusy(bool) override {}
    void closeMainWindow() override { m_mainVisible = false; }
    void showSetupScreen() override {}
    void endProcess(int) override {}

private:
    bool m_mainVisible = false;
};

// The hall's window as the evening drives it, counting the refreshes: the
// real window when there is one, else the content it would show.
class CountingDisplay final : public DisplayWindow {
public:
    // The window may be null; the evening and the counter are held by reference and must outlive
    // this object.
    CountingDisplay(Evening& evening, DanceHallDisplay* window, int& refreshes)
        : m_evening(evening)
        , m_window(window)
        , m_refreshes(refreshes)
    {
    }
    // With a window its own state is the answer; m_on counts only when there is none.
    bool isOn() const override { return m_window ? m_window->isOn() : m_on; }
    void switchOn() override
    {
        m_on = true;
        if (m_window)
            m_window->switchOn();
    }
    void toggle() override
    {
        m_on = !m_on;
        if (m_window)
            m_window->toggle();
    }
    void resetPlacement() override
    {
        if (m_window)
            m_window->resetPlacement();
    }
    void applyBackground(int rgb) override
    {
        if (m_window)
            m_window->applyBackground(rgb);
    }
    void RefreshDisplay() override
    {
        // Counted before the branch, so runs with and without a window count alike.
        ++m_refreshes;
        if (m_window) {
            m_window->RefreshDisplay();
            return;
        }
        // Without a window the content is still computed, so a refresh keeps that part of its
        // cost. The previous content goes in and the new one replaces it, so each refresh builds
        // on the one before.
        DisplayInputs inputs = m_evening.displayInputs();
        inputs.options.showDuration = m_evening.settings().showDuration;
        m_content = displayContentFor(inputs, m_content);
    }
    void setClockText(const QString& text) override
    {
        if (m_window)
            m_window->setClockText(text);
    }
    void setProgress(double marker, double width) override
    {
        if (m_window)
            m_window->setProgress(marker, width);
    }
    QPoint positionTwips() const override { return m_window ? m_window->positionTwips() : QPoint(); }
    void moveToTwips(QPoint topLeft) override
    {
        if (m_window)
            m_window->moveToTwips(topLeft);
    }
    void bringToFront() override
    {
        if (m_window)
            m_window->bringToFront();
    }
    void closeForExit() override
    {
        if (m_window)
            m_window->closeForExit();
    }

private:
    Evening& m_evening;
    DanceHallDisplay* m_window;
    int& m_refreshes;
    bool m_on = false;
    DisplayContent m_content;
};

} // namespace

StallEvening::StallEvening(const Options& options, QObject* parent)
    : QObject(parent)
    , m_shell(std::make_unique<QuietShell>())
{
    // Copied because the callback below can run after the caller's options are gone.
    const PlayerEngine::FileOpener openFile = options.openFile;
    // startEngine() goes through m_evening, so the callback must not run before this assignment is
    // complete.
    m_evening = std::make_unique<Evening>(Evening::Services{ProgramDirectory(options.programDir), m_clock, m_timers,
                                                            m_prompts, m_notices, m_engine, *m_shell, [this, openFile] {
                                                                return startEngine(openFile);
                                                            }});
    Evening& e = *m_evening;
    if (options.displayWindow) {
        m_window = std::make_unique<DanceHallDisplay>(e.settings(), e.directory().path());
        // As the player's: it must not take the keyboard from the programmer.
        m_window->setAttribute(Qt::WA_ShowWithoutActivating);
        // Capturing e by reference binds to the Evening object itself, not to this local name, so
        // the call stays valid after the constructor for as long as the evening lives.
        m_window->setInputsProvider([&e] { return e.displayInputs(); });
        connect(m_window.get(), &DanceHallDisplay::settingsChanged, &e, &Evening::displaySettingsChanged);
        connect(m_window.get(), &DanceHallDisplay::placementResetNotice, &e, &Evening::showTimedNotice);
    }
    m_display = std::make_unique<CountingDisplay>(e, m_window.get(), m_refreshes);
    e.setDisplayWindow(m_display.get());
    if (m_window)
        m_window->setPositionWriter([&e](QPoint twips) { e.writeDisplayPosition(twips); });

    // On this early return the chooser is left unanswered and the tone controls untouched.
    if (e.start() != StartUp::Result::Running) {
        m_error = QStringLiteral("start-up ended the process");
        return;
    }
    // The chooser: the first programmer, then (when asked) the first database.
    if (e.chooser().visible())
        e.chooser().programmerChosen(0);
    // Asked afresh, because the programmer's choice may have closed the chooser.
    if (e.chooser().visible())
        e.chooser().databaseChosen(DatabaseId::International);
    // The first failed check gives the error text, so a database that did not open hides a missing
    // Program or engine.
    if (!e.session().databaseOpened())
        m_error = QStringLiteral("the database did not open");
    else if (e.program().count() == 0)
        m_error = QStringLiteral("the Program did not come back from its file");
    else if (!m_playerEngine)
        m_error = QStringLiteral("the engine was not started");
    // Bass up a little and some reverb: the whole chain works in the callback.
    e.tone().setValue(ToneControl::Bass, 12);
    e.tone().setValue(ToneControl::Reverb, 15);
}

StallEvening::~StallEvening()
{
    // Needs the evening and the engine still alive, so it comes before the reset.
    stop();
    // The evening goes first: it drives the display.
    m_evening.reset();
}

QString StallEvening::startEngine(const PlayerEngine::FileOpener& openFile)
{
    // One engine per evening: a repeated call keeps the first, together with the puller tied to
    // its output.
    if (m_playerEngine)
        return {};
    auto output = std::make_unique<VirtualOutput>(1024);
    // Taken before the move below; moving the unique_ptr leaves the output at the same address, so
    // the reference stays good while the engine owns it.
    VirtualOutput& out = *output;
    auto engine = std::make_unique<PlayerEngine>(m_evening->audioHost(), std::move(output),
                                                 PlayerEngine::CdTrackOpener{}, openFile);
    // A borrowed pointer, since the slot takes ownership below.
    m_playerEngine = engine.get();
    m_pull = std::make_unique<RealTimePull>(out);
    m_engine.put(std::move(engine));
    return {};
}

void StallEvening::start()
{
    if (m_pull)
        m_pull->start();
}

void StallEvening::stop()
{
    // The sequencer is stopped while the output is still being pulled, and only if the engine is
    // not already stopped, so a second stop() does no harm here.
    if (m_evening && m_playerEngine && m_playerEngine->activity() != AudioEngine::Activity::Stopped)
        m_evening->sequencer().stop();
    if (m_pull)
        m_pull->stop();
}

qint64 StallEvening::lateBuffers() const
{
    // Zero also when no engine was started, so check error() before trusting it.
    return m_pull ? m_pull->lateBuffers() : 0;
}
