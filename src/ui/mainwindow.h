#pragma once

#include <QMainWindow>

#include <functional>

class DanceListModel;
class HelpWindow;
class DanceTable;
class NoticeFrame;
class Notices;
class QAction;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QSplitter;
class QVBoxLayout;

// The player's main window: the dances of the open database on the left, the
// Program and the Holder on the right, the Notice frame below. It only renders
// state and forwards commands; what a command does is decided by the callbacks
// the application passes in.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Menu commands. An empty callback leaves its menu item disabled.
    struct FileCommands {
        std::function<void()> backupDatabase;
        std::function<void()> readDatabaseFromBackup;
        std::function<void()> readDatabaseAndIniFromBackup;
        std::function<void()> changeProgrammer;
        std::function<void()> changeDatabase;
        std::function<void()> toneControl;
        // Options "Setup Screen" (Ctrl+I) and "Country Hierarchy" (Ctrl+H).
        std::function<void()> setupScreen;
        std::function<void()> countryHierarchy;
        // Utilities "Recheck Dance Database" (Ctrl+R), "Search for Lost Music"
        // and "Export Selected Dance List" (Ctrl+E).
        std::function<void()> recheckDatabase;
        std::function<void()> searchLostMusic;
        std::function<void()> exportSelected;
        // "Add Dances": "Add individual dances" and "Add a group of dances".
        std::function<void()> addIndividualDances;
        std::function<void()> addGroupOfDances;
        // "Clear Major Selections" (Ctrl+C) and "Super Clear" (Ctrl+S, Ctrl+Shift+C).
        std::function<void()> clearSelections;
        std::function<void()> superClear;
        // "Dance Program on 2nd Monitor" (F11) and "Reset 2nd Monitor Position+Params".
        std::function<void()> toggleDisplay;
        std::function<void()> resetDisplay;
        // "Duplicate Warning" (Ctrl+W) was toggled; the argument is the new state.
        std::function<void(bool)> duplicateWarning;
        // "Exit" and the close box; each returns false to stay open.
        std::function<bool()> exitRequested;
        std::function<bool()> closeRequested;
    };

    MainWindow(const DanceTable& table, Notices& notices, FileCommands commands, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Call after the dance table was reloaded or restored.
    void refreshDances();
    // The line under the now-playing title naming the open database.
    void setDatabaseCaption(const QString& caption);

    // The plain list of the table's dances; nullptr once the Selector panel took its place.
    QListView* danceList() const { return m_danceList; }
    DanceListModel* danceModel() const { return m_model; }
    NoticeFrame* noticeFrame() const { return m_noticeFrame; }
    QAction* backupAction() const { return m_backup; }
    QAction* readBackupAction() const { return m_readBackup; }
    QAction* readBackupWithIniAction() const { return m_readBackupWithIni; }
    QAction* exitAction() const { return m_exit; }
    QAction* changeProgrammerAction() const { return m_changeProgrammer; }
    QAction* changeDatabaseAction() const { return m_changeDatabase; }
    QAction* quickHelpAction() const { return m_quickHelp; }
    QAction* toneControlAction() const { return m_toneControl; }
    QAction* setupScreenAction() const { return m_setupScreen; }
    QAction* countryHierarchyAction() const { return m_countryHierarchy; }
    QAction* recheckDatabaseAction() const { return m_recheckDatabase; }
    QAction* searchLostMusicAction() const { return m_searchLostMusic; }
    QAction* exportSelectedAction() const { return m_exportSelected; }
    QAction* addIndividualDancesAction() const { return m_addIndividual; }
    QAction* addGroupOfDancesAction() const { return m_addGroup; }
    QAction* clearSelectionsAction() const { return m_clearSelections; }
    QAction* superClearAction() const { return m_superClear; }
    QAction* duplicateWarningAction() const { return m_duplicateWarning; }
    QAction* displayAction() const { return m_display; }
    // The check mark of "Dance Program on 2nd Monitor", set without running the command.
    void setDisplayChecked(bool on);
    // The check mark of "Duplicate Warning", set without running the command.
    void setDuplicateWarningChecked(bool on);
    QLabel* programmerLabel() const { return m_programmerLabel; }
    HelpWindow* helpWindow() const { return m_help; }

    void setProgrammerLabel(const QString& text);
    // Puts the Selector panel in place of the plain list of dances, which is deleted.
    void setSelectorPanel(QWidget* panel);
    // Puts the Program and Holder panel in place of the two plain lists.
    void setQueuePanel(QWidget* panel);
    // Puts the player panel (the controls of play) under the top panel.
    void setPlayerPanel(QWidget* panel);
    // Delete removes the marked rows of the lists, Esc unmarks them, wherever
    // the focus is in this window. While no row is marked, Delete stays with
    // a text box that has the focus.
    // The "Player Control" menu with its Tempo and Volume submenus; each
    // item runs `run` with its key (the same path the keys take).
    void addPlayerMenu(std::function<void(QKeyCombination key)> run);
    // The player's keys (F1 .. F8 and the arrows): offered every key pressed
    // in this window first; true takes it.
    void setPlayerKeys(std::function<bool(int key, Qt::KeyboardModifiers modifiers)> handler);
    void setQueueKeys(std::function<void()> deleteMarked, std::function<void()> unmarkAll,
                      std::function<bool()> anyMarked);
    void setChangeDatabaseEnabled(bool enabled);
    // Closes without asking (the decision was taken already).
    void closeForShutdown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildDancePanel();
    QWidget* buildQueuePanel();
    void buildMenus();
    // A menu item running `run` (disabled while `run` is empty), with `key`
    // as its shortcut anywhere in the program (none for Qt::Key_unknown).
    QAction* addCommand(QMenu* menu, const QString& caption, const std::function<void()>& run, const char* name,
                        QKeyCombination key);
    void updateDanceCount();

    const DanceTable& m_table;
    FileCommands m_commands;
    DanceListModel* m_model;
    QListView* m_danceList = nullptr;
    QLabel* m_danceCount = nullptr;
    QLabel* m_databaseCaption = nullptr;
    NoticeFrame* m_noticeFrame = nullptr;
    QAction* m_backup = nullptr;
    QAction* m_readBackup = nullptr;
    QAction* m_readBackupWithIni = nullptr;
    QAction* m_exit = nullptr;
    QAction* m_changeProgrammer = nullptr;
    QAction* m_changeDatabase = nullptr;
    QAction* m_quickHelp = nullptr;
    QAction* m_toneControl = nullptr;
    QAction* m_setupScreen = nullptr;
    QAction* m_countryHierarchy = nullptr;
    QAction* m_recheckDatabase = nullptr;
    QAction* m_searchLostMusic = nullptr;
    QAction* m_exportSelected = nullptr;
    QAction* m_addIndividual = nullptr;
    QAction* m_addGroup = nullptr;
    QAction* m_clearSelections = nullptr;
    QAction* m_superClear = nullptr;
    QAction* m_duplicateWarning = nullptr;
    QAction* m_display = nullptr;
    QAction* m_helpMenuAction = nullptr;
    QAction* m_resetDisplay = nullptr;
    QLabel* m_programmerLabel = nullptr;
    QGroupBox* m_selectorBox = nullptr;
    QSplitter* m_split = nullptr;
    QWidget* m_queueArea = nullptr;
    QVBoxLayout* m_centralLayout = nullptr;
    QWidget* m_rightColumn = nullptr;
    QVBoxLayout* m_rightLayout = nullptr;
    QWidget* m_header = nullptr;
    QLabel* m_headerTitle = nullptr;
    std::function<bool()> m_anyMarked;
    std::function<bool(int, Qt::KeyboardModifiers)> m_playerKeys;
    HelpWindow* m_help = nullptr;
    bool m_closing = false;
};
