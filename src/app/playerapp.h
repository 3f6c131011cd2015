#pragma once

#include "audio/engineslot.h"
#include "lifecycle/shell.h"
#include "platform/clock.h"
#include "platform/notices.h"
#include "platform/programdirectory.h"
#include "platform/timers.h"
#include "ui/qtprompts.h"

#include <QObject>

#include <memory>

class ChooserWindow;
class CountryHierarchyWindow;
class DanceEditWindow;
class DanceHallDisplay;
class Evening;
class ExportListWindow;
class FindDancesWindow;
class MainWindow;
class PlayerPanel;
class QueuePanel;
class ScreenSaverTimer;
class SetupWindow;
class QWidget;
class RenameOrMoveWindow;
class SelectorPanel;
class StartingUpWindow;
class ToneControlWindow;
enum class DropTarget;

// The running player: builds the services and the evening once, builds the
// windows on the evening's parts and connects them. The windows render and
// forward; the evening decides. As the shell, it shows and hides the windows
// when start-up, the chooser and shutdown ask.
class PlayerApp final : public QObject, public Shell {
    Q_OBJECT
public:
    explicit PlayerApp(ProgramDirectory directory, QObject* parent = nullptr);
    ~PlayerApp() override;

    // Runs start-up and the event loop; returns the process's exit code.
    int exec();

    MainWindow* mainWindow() const { return m_window.get(); }
    Evening& evening() { return *m_evening; }

    // Shell
    void showStartingUp(bool visible) override;
    void showMainWindow(bool visible) override;
    bool mainWindowVisible() const override;
    void setMainTitle(const QString& title) override;
    void setProgrammerLabel(const QString& text) override;
    void setChangeDatabaseEnabled(bool enabled) override;
    void setBusy(bool busy) override;
    void closeMainWindow() override;
    void showSetupScreen() override;
    void endProcess(int code) override;

protected:
    // Mouse movement and keys in the main window count as activity for the
    // screen-saver timer.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindows();
    void buildQueuePanel();
    void buildPlayerPanel();
    void buildDisplay();
    void connectEvening();
    void installDropTarget(QWidget* widget, DropTarget target);
    void buildSetup();
    void buildDanceEditor();
    void installFileDrops();
    void setPromptsParent();
    void applySetupValues();
    void screenSaverExpired();
    void focusSearchBox();
    bool playerKey(int key, Qt::KeyboardModifiers modifiers);
    QString startEngine();

    SystemClock m_clock;
    QtTimers m_timers;
    Notices m_notices{m_timers};
    QtPrompts m_prompts;
    EngineSlot m_engine;
    std::unique_ptr<Evening> m_evening;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ChooserWindow> m_chooserWindow;
    std::unique_ptr<StartingUpWindow> m_startingUp;
    std::unique_ptr<ToneControlWindow> m_toneWindow;
    std::unique_ptr<CountryHierarchyWindow> m_hierarchyWindow;
    std::unique_ptr<FindDancesWindow> m_findDances;
    std::unique_ptr<ExportListWindow> m_exportList;
    std::unique_ptr<DanceHallDisplay> m_display;
    std::unique_ptr<SetupWindow> m_setupWindow;
    std::unique_ptr<DanceEditWindow> m_danceEditWindow;
    std::unique_ptr<RenameOrMoveWindow> m_renameWindow;
    ScreenSaverTimer* m_screenSaver = nullptr;
    SelectorPanel* m_panel = nullptr;
    QueuePanel* m_queuePanel = nullptr;
    PlayerPanel* m_playerPanel = nullptr;
    bool m_ended = false;
    int m_exitCode = 0;
    int m_busyDepth = 0;
};
