/*
 * Judges single criteria without keeping state: a country against a list text, and a week box's
 * text turned into a reference date by way of its number of weeks.
 */
#include "selector/selectionrules.h"

#include <algorithm>
#include <cmath>

namespace SelectionRules {

bool countryMatches(QStringView country, QStringView listText)
{
    if (country.isEmpty())
        return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = listText.indexOf(country, from);
        if (at < 0)
            return false;
        if (at == 0)
            return true;
        // For "oman" in "romania, oman" the hit at 1 follows "r" and is passed over; the hit at 9
        // follows a space and matches.
        const char16_t before = listText[at - 1].unicode();
        if (before < u'a' || before > u'z')
            return true;
        from = at + 1;
    }
}

double weeks(const QString& boxText)
{
    bool ok = false;
    const double value = boxText.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

std::optional<QDate> referenceDate(const QString& boxText, QDate today)
{
    if (boxText.isEmpty())
        return std::nullopt;
    // About 27,000 years either way: every date a record can carry lies
    // inside, and QDate stays valid.
    constexpr double Limit = 10'000'000.0;
    // Clamped before llround, whose result is not defined for a value too large for its integer.
    const double days = std::clamp(7.0 * weeks(boxText), -Limit, Limit);
    return today.addDays(-std::llround(days));
}

} // namespace SelectionRules
