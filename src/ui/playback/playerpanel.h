#pragma once

#include "playback/sequencerstate.h"

#include <QList>
#include <QPalette>
#include <QWidget>

#include <optional>

class PauseBox;
class PlayedEarlier;
class PlayedEarlierView;
class PlayerProgressBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;
class Sequencer;
class StatusLamp;
class TempoVolume;

// The player panel of the main window: the now-playing line and its from line,
// the player buttons (Prev, Play, Pause, Stop, Next) with their key hints and
// the delayed-start clock face, elapsed and total time around the progress
// bar, the status lamp, the clock and "Program Finish:", the Last Played and
// Last Taught fields, the tempo and volume sliders, the pause box, the buttons
// that put special entries into the Program, and the "Played Earlier" list.
//
// It shows the sequencer's state after every stateChanged() and forwards
// every gesture to the sequencer, the sliders' model or the pause box; it
// decides nothing itself. Every control carries its caption as accessible name.
class PlayerPanel : public QWidget {
    Q_OBJECT
public:
    PlayerPanel(Sequencer& sequencer, TempoVolume& tempoVolume, PauseBox& pauseBox, PlayedEarlier& playedEarlier,
                QWidget* parent = nullptr);

    // The player's keys (F1 .. F8, with Shift and Ctrl as the menus have them).
    // True when `key` was one of them. The main window's key filter calls it.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

    // Shows `state`; called on every stateChanged().
    void showState(const SequencerState& state);
    // A long maintenance run shows its progress here: the now-playing line
    // and its from line give way to `line` and `fromLine` on yellow, the
    // elapsed and total labels to `current` and `total`, the bar to `marker`
    // (0 .. ProgressMarker::Units). endProgress() brings back the texts and
    // the colour the sequencer's state gives.
    void showProgress(const QString& line, const QString& fromLine, const QString& current, const QString& total,
                      int marker);
    void endProgress();
    bool progressShown() const { return m_progressShown.has_value(); }
    // The entry buttons that take dropped dances (to the top of the Program).
    QPushButton* teaserButton() const { return m_teaser; }
    QPushButton* teachingStopButton() const { return m_teachingStop; }

Q_SIGNALS:
    // Buttons whose entries belong to the Program: the main window appends them.
    void teaserRequested();
    void teachingStopRequested();
    // A right press on "Teaching stop": the small notice about "Announcements".
    void teachingStopRightPressed();
    void announcementsRequested();
    void recentlyTaughtRequested();
    // The focus goes back to the Selector's search box.
    void focusSearchBoxRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildNowPlaying();
    QWidget* buildButtons();
    QWidget* buildProgress();
    QWidget* buildTempoVolume();
    QWidget* buildEntryButtons();
    void showTempo();
    void showVolume();
    void playClicked();
    // The now-playing line turns yellow while a dance is dragged over it.
    void setDropHighlight(bool on);
    void applyProgress();
    void describeValues();

    Sequencer& m_sequencer;
    TempoVolume& m_tempoVolume;
    PauseBox& m_pauseBox;

    struct Progress {
        QString line;
        QString fromLine;
        QString current;
        QString total;
        int marker = 0;
    };
    SequencerState m_state; // the last shown
    std::optional<Progress> m_progressShown;
    QPalette m_framePalette; // the now-playing frame's own colours

    QWidget* m_nowPlayingFrame = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_nowPlaying = nullptr;
    QLabel* m_fromLine = nullptr;
    QLabel* m_stopped = nullptr;
    QLabel* m_teaserInProgress = nullptr;
    QPushButton* m_prev = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_next = nullptr;
    QToolButton* m_clockFace = nullptr;
    StatusLamp* m_lamp = nullptr;
    QLabel* m_elapsed = nullptr;
    QLabel* m_total = nullptr;
    PlayerProgressBar* m_progress = nullptr;
    QLabel* m_clock = nullptr;
    QLabel* m_clockAmPm = nullptr;
    QLabel* m_finish = nullptr;
    QLabel* m_finishAmPm = nullptr;
    QLabel* m_lastPlayed = nullptr;
    QLabel* m_lastTaught = nullptr;
    QWidget* m_dates = nullptr;
    QList<QLabel*> m_valueLabels;
    QSlider* m_tempo = nullptr;
    QLabel* m_tempoLabel = nullptr;
    QSlider* m_volume = nullptr;
    QLineEdit* m_pauseEdit = nullptr;
    QPushButton* m_teaser = nullptr;
    QPushButton* m_teachingStop = nullptr;
    QPushButton* m_announcements = nullptr;
    PlayedEarlierView* m_playedEarlier = nullptr;
};
