/*
 * Builds the text that describes a dance. The captions are first copied from the settings of one
 * database; build then goes through the record's fields in a fixed order and uses the small
 * formatters below for length, dates, energy and complexity. The formatters keep no state and can
 * be called on their own.
 */
#include "selector/infotext.h"

#include "database/dancerecord.h"
#include "settings/settings.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace InfoText {

Captions Captions::fromSettings(const Settings& settings, DatabaseId db)
{
    Captions captions;
    // The arrays hold eight captions each, so PerDatabase must not exceed 8.
    for (int i = 0; i < Settings::PerDatabase; ++i) {
        const auto at = static_cast<std::size_t>(i);
        captions.types[at] = settings.typeCaption(db, i);
        captions.styles[at] = settings.styleCaption(db, i);
        captions.repertoires[at] = settings.repertoireCaption(db, i);
    }
    return captions;
}

namespace {

// The caption of option 1..8; empty for any other number.
QString optionCaption(const std::array<QString, 8>& captions, int number)
{
    return number >= 1 && number <= 8 ? captions[static_cast<std::size_t>(number - 1)] : QString();
}

} // namespace

QString build(const DanceRecord& dance, const Captions& captions)
{
    const QString tab = QStringLiteral("\t");
    QStringList lines;
    lines << QStringLiteral("Dance:") + tab + dance.DisplayName;
    lines << QStringLiteral("From:") + tab + tab + dance.Country;
    lines << QStringLiteral("Length:") + tab + tab + lengthText(dance.Duration);
    if (!dance.Choreographer.isEmpty())
        lines << QStringLiteral("Choreo/Teacher:") + tab + dance.Choreographer;
    if (dance.Year > 0)
        lines << QStringLiteral("Date:") + tab + tab + QString::number(dance.Year);
    // A Type above 8 still gets its line, with nothing after the tabs, because optionCaption
    // returns an empty text.
    if (dance.Type != 0)
        lines << QStringLiteral("Type:") + tab + tab + optionCaption(captions.types, dance.Type);
    if (dance.Complexity >= 1 && dance.Complexity <= 3)
        lines << QStringLiteral("Complexity: ") + tab + complexityText(dance.Complexity);
    if (dance.Style != 0)
        lines << QStringLiteral("Style:            ") + tab + optionCaption(captions.styles, dance.Style);
    if (dance.Repertoire != 0) {
        QString names;
        // Repertoire is a set of bits: 5 has bits 0 and 2, which gives the first and third
        // captions. Each is followed by ", ", the last one too.
        for (int bit = 0; bit < 8; ++bit) {
            if (dance.Repertoire & (1u << bit))
                names += captions.repertoires[static_cast<std::size_t>(bit)] + QStringLiteral(", ");
        }
        lines << QStringLiteral("Repertoire:") + tab + names;
    }
    // The two longer texts, for 4 and 5, follow one tab instead of two; other values give no line.
    if (dance.Energy >= 1 && dance.Energy <= 3)
        lines << QStringLiteral("Energy:") + tab + tab + energyText(dance.Energy);
    else if (dance.Energy == 4 || dance.Energy == 5)
        lines << QStringLiteral("Energy:") + tab + energyText(dance.Energy);
    // Not tested with isNever, unlike Last Taught: a dance never played shows 1/1/1900 here.
    lines << QStringLiteral("Last Played:") + tab + shortDate(dance.LastPlayed);
    if (!isNever(dance.LastTaught))
        lines << QStringLiteral("Last Taught:") + tab + shortDate(dance.LastTaught);
    if (!dance.Comment.isEmpty())
        lines << QStringLiteral("Comment:") + tab + dance.Comment;
    return lines.join(QStringLiteral("\r\n"));
}

int pointSize(const QString& text)
{
    // The size counts UTF-16 units, with tabs and line ends included; exactly 500 still gives 12.
    return text.size() > 500 ? 10 : 12;
}

QString lengthText(double durationSeconds)
{
    // Lengths beyond a day are not music; held there so the arithmetic stays in range.
    if (!std::isfinite(durationSeconds))
        return QStringLiteral("<Unknown>");
    // Infinity and NaN must be gone by now, as llround has no defined result for them. The cap is
    // 365 days, 31,536,000 s.
    const long long seconds = std::llround(std::min(durationSeconds, 86400.0 * 365));
    // Tested after rounding: -0.4 becomes 0 and gives "0:00", while -1 is unknown.
    if (seconds < 0)
        return QStringLiteral("<Unknown>");
    // Minutes are not carried into hours: 3725 s gives "62:05".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool isNever(const QDateTime& date)
{
    // Only the date part is compared, so any time of day on 1 January 1900 means never.
    return !date.isValid() || date.date() == QDate(1900, 1, 1);
}

QString shortDate(const QDateTime& date)
{
    const QDate day = date.isValid() ? date.date() : QDate(1900, 1, 1);
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

QString energyText(int energy)
{
    switch (energy) {
    case 1:
        return QStringLiteral("Slow");
    case 2:
        return QStringLiteral("Medium");
    case 3:
        return QStringLiteral("Fast");
    case 4:
        return QStringLiteral("Medium - Slow");
    case 5:
        return QStringLiteral("Medium - Fast");
    default:
        return QString();
    }
}

QString complexityText(int complexity)
{
    switch (complexity) {
    case 1:
        return QStringLiteral("Easy");
    case 2:
        return QStringLiteral("Medium");
    case 3:
        return QStringLiteral("Difficult");
    default:
        return QString();
    }
}

} // namespace InfoText
