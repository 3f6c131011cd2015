#pragma once

#include "database/dancerecord.h"
#include "selector/selectioncriteria.h"

#include <QDate>
#include <QString>

#include <cstdint>

// The test of one record against the Selector's choices, prepared once per
// filter run: the week boxes' reference dates are taken from `today`, and the
// Country and Choreographer texts are lower-cased here rather than per record.
class SelectionFilter {
public:
    SelectionFilter(const SelectionCriteria& criteria, QDate today);

    // Every choice but Country and Choreographer: complexity, type, energy,
    // style, year range, the four week boxes, repertoire and (when
    // `applyPreferred`) "Show preferred".
    bool passesChoices(const DanceRecord& record, bool applyPreferred = true) const
    {
        return (m_complexity == 0 || m_complexity == record.Complexity) && (m_type == 0 || m_type == record.Type) &&
               (m_energy == 0 || m_energy == record.Energy) && (m_style == -1 || m_style == record.Style) &&
               (!m_useYearRange || (m_yearFrom <= record.Year && record.Year <= m_yearTo)) &&
               (m_repertoireMask == 0 || (m_repertoireMask & record.Repertoire) != 0) &&
               (!applyPreferred || !m_preferredOnly || record.Preferred != 0) && (!m_anyWeekBox || passesWeeks(record));
    }
    bool passesWeeks(const DanceRecord& record) const;

    // The country rule (see SelectionRules::countryMatches).
    bool countryPasses(const DanceRecord& record) const;
    // The lower-cased Choreographer equals the lower-cased list text.
    bool choreographerPasses(const DanceRecord& record) const;
    bool matches(const DanceRecord& record) const
    {
        return passesChoices(record) && countryPasses(record) && choreographerPasses(record);
    }

    // The test a favorites list is narrowed by: the Country only has to occur
    // in the list text (case-sensitive, anywhere; an empty Country fails a
    // specific country), the Choreographer must equal the list text exactly,
    // and "Show preferred" is not applied.
    bool matchesFavorite(const DanceRecord& record) const;

    bool allCountries() const { return m_allCountries; }
    bool allChoreographers() const { return m_allChoreographers; }
    const QString& countryLower() const { return m_countryLower; }
    const QString& choreographerLower() const { return m_choreographerLower; }

    // A record date as milliseconds of its wall time; an invalid date counts
    // as never (1 January 1900).
    static std::int64_t dateKey(const QDateTime& date);

private:
    static constexpr std::int64_t Off = INT64_MIN;

    int m_complexity;
    int m_type;
    int m_energy;
    int m_style;
    bool m_useYearRange;
    int m_yearFrom;
    int m_yearTo;
    std::uint8_t m_repertoireMask;
    bool m_preferredOnly;
    bool m_anyWeekBox = false;
    // Reference dates as date keys; Off for an empty box.
    std::int64_t m_playedWithin = Off;
    std::int64_t m_playedOver = Off;
    std::int64_t m_taughtWithin = Off;
    std::int64_t m_taughtOver = Off;
    bool m_allCountries;
    bool m_allChoreographers;
    QString m_country;
    QString m_choreographer;
    QString m_countryLower;
    QString m_choreographerLower;
};
