#pragma once

#include <QString>

#include <cstdint>

// The programmer's choices in the Selector, one value per control. A
// default-constructed value holds every default of Super Clear except the year
// range, whose bounds come from the open database (see withYearBounds).
struct SelectionCriteria {
    static constexpr const char* AllCountries = "  ALL"; // two leading blanks: first in the Country list
    static constexpr const char* AllChoreographers = "all";

    int complexity = 0; // 0 = all, 1 Easy, 2 Medium, 3 Difficult
    int type = 0;       // 0 = all, 1..8
    int energy = 0;     // 0 = all, 1 Slow, 2 Medium, 3 Fast, 4 Med-Slow, 5 Med-Fast
    int style = -1;     // -1 = all, 1..8
    QString country = QString::fromLatin1(AllCountries);
    QString choreographer = QString::fromLatin1(AllChoreographers);
    // The four week boxes as typed; empty = not in use.
    QString playedWithinWeeks;
    QString playedOverWeeks;
    QString taughtWithinWeeks;
    QString taughtOverWeeks;
    // "Time Period": the check box and the two sliders' values.
    bool useYearRange = false;
    int yearFrom = 0;
    int yearTo = 0;
    std::uint8_t repertoireMask = 0; // bit i = repertoire box i ticked
    bool preferredOnly = false;

    bool allCountries() const { return country == QLatin1String(AllCountries); }
    bool allChoreographers() const { return choreographer == QLatin1String(AllChoreographers); }
    // True when none of the four week boxes holds text: the search text is
    // re-applied after a filter run only then.
    bool weekBoxesEmpty() const
    {
        return playedWithinWeeks.isEmpty() && playedOverWeeks.isEmpty() && taughtWithinWeeks.isEmpty() &&
               taughtOverWeeks.isEmpty();
    }

    // The defaults with the year sliders at the bounds of the open database.
    static SelectionCriteria withYearBounds(int minimum, int maximum)
    {
        SelectionCriteria c;
        c.yearFrom = minimum;
        c.yearTo = maximum;
        return c;
    }

    bool operator==(const SelectionCriteria&) const = default;
};
