#pragma once

#include <QWidget>

class DanceEditScreen;
class HelpTextWindow;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The lower part of the dance maintenance screen. In update mode: "&Listen" /
// "Sto&p", the rename-or-move, remove and undo buttons, the four move buttons
// beside "D A T A B A S E" and "S E L E C T E D", and "&Save and Close
// Window". In the adding modes: the prompt line, the hint box with "?",
// "Include &Subfolders", "Retain &Exact Duplicates", the add button and
// "&Quit". Buttons go to the screen and its two modes; sync() shows the
// screen's state. UI thread only; the screen outlives the widget.
class DanceEditActions : public QWidget {
    Q_OBJECT
public:
    explicit DanceEditActions(DanceEditScreen& screen, QWidget* parent = nullptr);

    void sync();

    QPushButton* listenButton() const { return m_listen; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* renameButton() const { return m_rename; }
    QPushButton* removeButton() const { return m_remove; }
    QPushButton* undoButton() const { return m_undo; }
    QPushButton* previousInTableButton() const { return m_tablePrevious; }
    QPushButton* nextInTableButton() const { return m_tableNext; }
    QPushButton* previousFoundButton() const { return m_foundPrevious; }
    QPushButton* nextFoundButton() const { return m_foundNext; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* helpButton() const { return m_help; }
    QCheckBox* subfoldersBox() const { return m_subfolders; }
    QCheckBox* retainBox() const { return m_retain; }
    QLabel* hintBox() const { return m_hint; }
    QLabel* promptLabel() const { return m_prompt; }
    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* databaseMark() const { return m_databaseMark; }
    QLabel* selectedMark() const { return m_selectedMark; }
    HelpTextWindow* helpWindow() const { return m_helpWindow; }

private:
    QWidget* buildUpdatePart();
    QWidget* buildAddingPart();
    void syncUpdate();
    void syncAdding();

    DanceEditScreen& m_screen;
    QWidget* m_updatePart = nullptr;
    QWidget* m_addingPart = nullptr;
    QPushButton* m_listen = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_tablePrevious = nullptr;
    QPushButton* m_tableNext = nullptr;
    QPushButton* m_foundPrevious = nullptr;
    QPushButton* m_foundNext = nullptr;
    QLabel* m_databaseMark = nullptr;
    QLabel* m_selectedMark = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_help = nullptr;
    QCheckBox* m_subfolders = nullptr;
    QCheckBox* m_retain = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_prompt = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    HelpTextWindow* m_helpWindow = nullptr;
};
