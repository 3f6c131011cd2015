/*
 * Keeps the histogram counts current. The setters and addPlayed end in recompute, which builds the
 * counts anew from the ticked sources and emits changed(); Program rows are read only there, so a
 * change to them needs a call to it.
 */
#include "selector/histogrammodel.h"

#include "database/dancerecord.h"

HistogramModel::HistogramModel(const DanceTable& table, QObject* parent)
    : QObject(parent)
    , m_table(table)
{
}

void HistogramModel::setProgramRows(std::function<QStringList()> programRows)
{
    m_programRows = std::move(programRows);
    recompute();
}

void HistogramModel::addPlayed(const DanceRecord& dance)
{
    // Tallied even while "Played" is unticked, so ticking it later shows these dances too.
    m_playedTallies.add(dance, HistogramCounts::AgeRule::Played);
    recompute();
}

void HistogramModel::recompute()
{
    HistogramCounts counts;
    if (m_queue && m_programRows)
        counts = HistogramCounts::queued(m_programRows(), m_table);
    if (m_played)
        counts += m_playedTallies;
    m_counts = counts;
    Q_EMIT changed();
}

void HistogramModel::setQueueTicked(bool ticked)
{
    m_queue = ticked;
    if (!m_queue && !m_played)
        m_played = true;
    recompute();
}

void HistogramModel::setPlayedTicked(bool ticked)
{
    m_played = ticked;
    if (!m_played && !m_queue)
        m_queue = true;
    recompute();
}
