#pragma once

#include <QWidget>

#include <functional>

class DanceAttributes;
class DanceEditActions;
class DanceEditScreen;
class DanceFields;
class MusicFileLists;
class NoticeFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dance maintenance screen: "Update a dance", "Add individual dances",
// "Add all the new dances in selected directory" and "Import Multiple
// Selected". A view of DanceEditScreen: it shows itself when the screen
// opens and hides when it closes, renders the screen's mode, caption,
// background, record and boxes, and forwards every gesture. Modeless and on
// top of the other windows, so a live evening keeps it in sight.
//
// The screen sees every key before its controls (Enter, the four moves, the
// Left and Right seeks while a dance plays, Ctrl+B, which is then not the
// main window's backup). While the screen's own notice shows, the main
// window's Notice frame stays hidden. UI thread only; the screen outlives
// the window.
class DanceEditWindow : public QWidget {
    Q_OBJECT
public:
    explicit DanceEditWindow(DanceEditScreen& screen, QWidget* parent = nullptr);
    ~DanceEditWindow() override;

    // The Left and Right arrows while a dance plays: 15 s back or forward, as
    // in the main window; false when the arrow does nothing now.
    void setSeekKeys(std::function<bool(bool forward)> seek) { m_seek = std::move(seek); }

    QLineEdit* nameBox() const { return m_name; }
    QLabel* nameCaption() const { return m_nameCaption; }
    QLabel* lastPlayedLabel() const { return m_lastPlayed; }
    QPushButton* accentButton() const { return m_accent; }
    DanceAttributes* attributes() const { return m_attributes; }
    DanceFields* fields() const { return m_fields; }
    MusicFileLists* lists() const { return m_lists; }
    DanceEditActions* actions() const { return m_actions; }
    NoticeFrame* noticeFrame() const { return m_noticeFrame; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildNameRow();
    void opened();
    void closed();
    void sync();
    void syncMode();
    bool screenKey(int key, Qt::KeyboardModifiers modifiers);
    void runMove(QPushButton* button, void (*step)(DanceEditScreen&));
    void placeForAccents();

    DanceEditScreen& m_screen;
    QWidget* m_nameRow = nullptr;
    QLabel* m_nameCaption = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_lastPlayedRow = nullptr;
    QLabel* m_lastPlayed = nullptr;
    QPushButton* m_accent = nullptr;
    DanceAttributes* m_attributes = nullptr;
    DanceFields* m_fields = nullptr;
    MusicFileLists* m_lists = nullptr;
    DanceEditActions* m_actions = nullptr;
    NoticeFrame* m_noticeFrame = nullptr;
    std::function<bool(bool)> m_seek;
    bool m_syncing = false;
};
