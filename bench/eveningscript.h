#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>

class Evening;

// A programmer at work through an evening, a gesture at a time: the first Play,
// a keystroke in the Selector's search box every second, a pause and its
// resume, dances dropped into the Program, moves and deletes in the Program
// and the Holder and between them, a TEASER and a STOP dropped at the top,
// and Play again when the evening waits at a STOP. The dances between are
// started by the player itself after its pause. Each of the programmer's
// actions is timed on its own. UI thread only; the evening must outlive it.
class EveningScript final : public QObject {
    Q_OBJECT
public:
    struct ActionTimes {
        int count = 0;
        double longestMs = 0;
        double totalMs = 0;
        double cpuMs = 0; // the UI thread's CPU time, all counted
    };

    // `musicDances`: the dances that have music, dropped into the Program in turn.
    EveningScript(Evening& evening, QStringList musicDances, QObject* parent = nullptr);

    void start();
    void stop();
    // Called with an action's name just before it runs.
    void setMarker(std::function<void(const QString&)> marker) { m_marker = std::move(marker); }

    const std::map<QString, ActionTimes>& actionTimes() const { return m_times; }
    // Dances the player started during the script.
    int danceStarts() const { return m_starts; }

private:
    void tick();
    template <typename Action> void timed(const char* name, Action action);
    void search();
    void keepPlaying();
    void dropMusic();
    void programEdit(int second);
    void holderEdit(int second);
    void markAndDelete();
    void dropSpecial(const QString& entry, int row);

    Evening& m_evening;
    QStringList m_musicDances;
    QTimer m_timer;
    int m_step = 0; // quarters of a second
    int m_nextMusic = 0;
    int m_nextSearch = 0;
    int m_waitingAtStop = 0;
    int m_starts = 0;
    std::map<QString, ActionTimes> m_times;
    std::function<void(const QString&)> m_marker;
};
