/*
 * Tests records against the Selector's choices. The constructor turns each week box into a number
 * once, and passesWeeks then compares it with the record's dates, converted by dateKey. matches()
 * and matchesFavorite() share passesChoices but treat country, choreographer and preferred
 * differently.
 */
#include "selector/selectionfilter.h"

#include "selector/selectionrules.h"

#include <QTimeZone>

namespace {

std::int64_t referenceKey(const QString& boxText, QDate today, std::int64_t off)
{
    const std::optional<QDate> date = SelectionRules::referenceDate(boxText, today);
    if (!date)
        return off;
    // Midnight at the start of the reference day, so a time later on that day is greater than the
    // key.
    return QDateTime(*date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

} // namespace

SelectionFilter::SelectionFilter(const SelectionCriteria& c, QDate today)
    : m_complexity(c.complexity)
    , m_type(c.type)
    , m_energy(c.energy)
    , m_style(c.style)
    , m_useYearRange(c.useYearRange)
    , m_yearFrom(c.yearFrom)
    , m_yearTo(c.yearTo)
    , m_repertoireMask(c.repertoireMask)
    , m_preferredOnly(c.preferredOnly)
    , m_allCountries(c.allCountries())
    , m_allChoreographers(c.allChoreographers())
    , m_country(c.country)
    , m_choreographer(c.choreographer)
    , m_countryLower(c.country.toLower())
    , m_choreographerLower(c.choreographer.toLower())
{
    m_playedWithin = referenceKey(c.playedWithinWeeks, today, Off);
    m_playedOver = referenceKey(c.playedOverWeeks, today, Off);
    m_taughtWithin = referenceKey(c.taughtWithinWeeks, today, Off);
    m_taughtOver = referenceKey(c.taughtOverWeeks, today, Off);
    // Lets passesChoices skip the date work when no box is in use.
    m_anyWeekBox = m_playedWithin != Off || m_playedOver != Off || m_taughtWithin != Off || m_taughtOver != Off;
}

std::int64_t SelectionFilter::dateKey(const QDateTime& date)
{
    // neverDate() must itself be valid, or this call would not end.
    if (!date.isValid())
        return dateKey(DanceRecord::neverDate());
    // Dates are wall times kept in UTC form; the reference dates are built
    // the same way, so no time zone enters the comparison.
    return date.toMSecsSinceEpoch();
}

bool SelectionFilter::passesWeeks(const DanceRecord& record) const
{
    if (m_playedWithin != Off || m_playedOver != Off) {
        const std::int64_t played = dateKey(record.LastPlayed);
        // With the same reference day in both boxes, a dance played at 15:00 that day passes here
        // but fails the next test; one played exactly at midnight passes both.
        if (m_playedWithin != Off && played < m_playedWithin)
            return false;
        if (m_playedOver != Off && played > m_playedOver)
            return false;
    }
    if (m_taughtWithin != Off || m_taughtOver != Off) {
        const std::int64_t taught = dateKey(record.LastTaught);
        if (m_taughtWithin != Off && taught < m_taughtWithin)
            return false;
        if (m_taughtOver != Off && taught > m_taughtOver)
            return false;
    }
    return true;
}

bool SelectionFilter::countryPasses(const DanceRecord& record) const
{
    // The ALL choice is settled first, as its list text is not a country to match.
    return m_allCountries || SelectionRules::countryMatches(record.Country.toLower(), m_countryLower);
}

bool SelectionFilter::choreographerPasses(const DanceRecord& record) const
{
    return m_allChoreographers || record.Choreographer.toLower() == m_choreographerLower;
}

bool SelectionFilter::matchesFavorite(const DanceRecord& record) const
{
    if (!passesChoices(record, false))
        return false;
    // An empty string is contained in any text, so an empty Country needs its own test.
    if (!m_allCountries && (record.Country.isEmpty() || !m_country.contains(record.Country)))
        return false;
    return m_allChoreographers || record.Choreographer == m_choreographer;
}
