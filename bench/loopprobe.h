#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <vector>

// Measures how long the event loop of the thread it lives on keeps a due
// timer waiting: a precise 10 ms timer is armed again at every firing, and
// each firing records how much later than 10 ms after its arming it came.
// A handler that holds the thread for 200 ms shows as one firing about
// 190 ms late. What ran on the thread can be marked as it runs: a firing
// later than one frame keeps the marks made since the firing before, which
// names the work that held the loop. UI thread only.
class LoopProbe final : public QObject {
    Q_OBJECT
public:
    static constexpr int IntervalMs = 10;

    struct Figures {
        int firings = 0;
        double longestMs = 0;
        double p99Ms = 0; // the lateness 99 % of the firings stay within
        double medianMs = 0;
        int overFrame = 0;    // firings later than one frame (16 ms)
        double atSeconds = 0; // when the longest came, counted from start()
        // The most CPU time the thread used between two firings: the work in
        // the longest stall, without the waits for the disk or for a processor
        // that the machine's other jobs hold.
        double longestCpuMs = 0;
    };

    struct Stall {
        double ms = 0;
        double cpuMs = 0; // the thread's CPU time meanwhile: the rest was waiting
        double atSeconds = 0;
        QStringList marks; // in the order made, each once
    };

    explicit LoopProbe(QObject* parent = nullptr);

    void start();
    void stop();
    // Something is about to run (or just ran) on the probed thread.
    void mark(const QString& what);
    Figures figures() const;
    // The `count` longest stalls over one frame, longest first.
    std::vector<Stall> longestStalls(int count) const;

private:
    void fired();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_armedNs = 0;
    double m_armedCpuMs = 0;
    double m_longestCpuMs = 0;
    std::vector<qint64> m_latenessNs;
    std::vector<qint64> m_firedAtNs;
    QStringList m_marks;
    std::vector<Stall> m_stalls;
};
