#pragma once

#include "selector/histogramcounts.h"

#include <QObject>
#include <QStringList>

#include <functional>

class DanceTable;
struct DanceRecord;

// The Selector's histograms: what the queued dances (the visible Program
// rows) and the dances played since start-up add up to, as chosen by the
// "Queue" and "Played" boxes, at least one of which stays ticked. The played
// tallies live as long as the model, that is the whole run. UI thread only.
class HistogramModel : public QObject {
    Q_OBJECT
public:
    // `table` must outlive the model.
    explicit HistogramModel(const DanceTable& table, QObject* parent = nullptr);

    // The Program rows from the top, as texts; without it nothing is queued.
    void setProgramRows(std::function<QStringList()> programRows);

    // A dance started playing: it counts in the played tallies from now on.
    void addPlayed(const DanceRecord& dance);
    // Counts again from the Program rows and the tallies: after a dance
    // started, after drops onto or removals from the Program.
    void recompute();

    bool queueTicked() const { return m_queue; }
    bool playedTicked() const { return m_played; }
    // Unticking one box while the other is unticked ticks the other.
    void setQueueTicked(bool ticked);
    void setPlayedTicked(bool ticked);

    // The counts the bars show.
    const HistogramCounts& counts() const { return m_counts; }
    const HistogramCounts& playedTallies() const { return m_playedTallies; }

Q_SIGNALS:
    // The counts or the boxes changed.
    void changed();

private:
    const DanceTable& m_table;
    std::function<QStringList()> m_programRows;
    HistogramCounts m_playedTallies;
    HistogramCounts m_counts;
    bool m_queue = true;
    bool m_played = false;
};
