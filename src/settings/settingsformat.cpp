/*
 * Maps the lines of the settings file to the fields of Settings and back. Reading builds a table
 * with one entry per line, in file order, whose small reader functions write straight into the
 * caller's Settings; a loop then feeds each line to its entry. Writing lists the same fields in
 * the same order, so a change to the layout must be made in both `parse` and `format`, and in the
 * line counts if lines are added. Each reader form has a matching written form, and mixing them up
 * makes a file that Strict reading refuses.
 */
#include "settings/settingsformat.h"

#include "settings/settingsline.h"

#include <functional>
#include <vector>

namespace SettingsFormat {

namespace {

using SettingsLine::Item;
// Takes one item into its value; false when the item cannot be read.
using ItemReader = std::function<bool(const Item&)>;

// The returned function holds a reference to `out`, as do the other readers here, so the target
// must outlive it. Text can't fail, not even when empty.
ItemReader text(QString& out)
{
    return [&out](const Item& item) {
        out = item.text;
        return true;
    };
}

// An item kept as read: its exact text, quotes and all.
ItemReader token(QString& out)
{
    return [&out](const Item& item) {
        out = item.token;
        return true;
    };
}

// Leaves `out` alone on failure. A quoted item fails, an empty one gives 0, and a fraction rounds
// half to even: 2.5 gives 2 and 3.5 gives 4.
ItemReader number(int& out)
{
    return [&out](const Item& item) {
        const std::optional<int> value = SettingsLine::integer(item);
        if (value)
            out = *value;
        return value.has_value();
    };
}

// A 1 / 0 item (check-box values): any non-zero number is on.
ItemReader flag(bool& out)
{
    return [&out](const Item& item) {
        const std::optional<int> value = SettingsLine::integer(item);
        if (value)
            out = *value != 0;
        return value.has_value();
    };
}

// Unlike a flag, an empty item fails here, and a number is tested without rounding: 0.4 is yes
// here but off as a flag, where it first rounds to 0.
ItemReader yesNo(bool& out)
{
    return [&out](const Item& item) {
        const std::optional<bool> value = SettingsLine::yesNo(item);
        if (value)
            out = *value;
        return value.has_value();
    };
}

// A number the file holds as text: its leading number, quoted or not.
ItemReader numberText(int& out)
{
    return [&out](const Item& item) {
        out = SettingsLine::leadingInteger(item.text);
        return true;
    };
}

// Can't fail: `0.75x` gives 0.75 and text without a leading number gives 0.
ItemReader fraction(double& out)
{
    return [&out](const Item& item) {
        out = SettingsLine::leadingNumber(item.text);
        return true;
    };
}

// Whatever isn't ON, in any letter case, counts as off, including an empty item. Trimming matters
// for quoted items, whose inner blanks are kept by the split.
ItemReader onOff(bool& out)
{
    return [&out](const Item& item) {
        out = item.text.trimmed().compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
        return true;
    };
}

// One reader per array element, so the array's size is also the number of items the line must
// hold.
template <std::size_t N> std::vector<ItemReader> texts(std::array<QString, N>& out)
{
    std::vector<ItemReader> readers;
    for (QString& value : out)
        readers.push_back(text(value));
    return readers;
}

// Reads one line of items. Strict: every item must be there and readable.
// Tolerant: what can be read is taken, the rest keeps its value.
bool readItems(const QString& line, const std::vector<ItemReader>& readers, Mode mode, QString& error)
{
    const std::optional<std::vector<Item>> items = SettingsLine::split(line);
    if (!items) {
        error = QStringLiteral("unbalanced double quotes");
        return false;
    }
    // Checked before any reader runs, so a wrong count in Strict mode changes no value of this
    // line.
    if (mode == Mode::Strict && items->size() != readers.size()) {
        error = QStringLiteral("%1 items instead of %2").arg(items->size()).arg(readers.size());
        return false;
    }
    bool ok = items->size() == readers.size();
    // Guards both ways in Tolerant mode: with 8 readers, a line of 10 items has its last two
    // ignored, and a line of 5 leaves three values untouched.
    const std::size_t count = std::min(items->size(), readers.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (readers[i]((*items)[i]))
            continue;
        // Items before this one have already been stored, even in Strict mode, so a caller must
        // discard the Settings after a failure.
        ok = false;
        error = QStringLiteral("item %1 cannot be read: %2").arg(i + 1).arg((*items)[i].token);
        if (mode == Mode::Strict)
            return false;
    }
    // Reached with an empty error when each item tried was readable and just the count differs.
    if (!ok && error.isEmpty())
        error = QStringLiteral("%1 items instead of %2").arg(items->size()).arg(readers.size());
    return ok;
}

// An item kept as read is written as its token when the token stands for
// exactly one item; anything else (a value set by hand) is written as a text
// item, so the line always reads back with the same number of items.
QString keptItem(const QString& token)
{
    const std::optional<std::vector<Item>> items = SettingsLine::split(token);
    // Comparing the token catches outer blanks, which the split trims: `5 ` is written as `"5 "`,
    // and `a,b`, being two items, as `"a,b"`. Line breaks are refused because they would cut the
    // line in two; quoting turns them into blanks.
    if (items && items->size() == 1 && items->front().token == token && !token.contains(QLatin1Char('\r')) &&
        !token.contains(QLatin1Char('\n')))
        return token;
    return SettingsLine::quoted(token);
}

} // namespace

ParseResult parse(const QStringList& lines, Settings& s, Mode mode)
{
    ParseResult result;
    // What each line holds: a text line, or the readers of its items.
    using TextTarget = QString*;
    // A non-null `textLine` marks a line taken whole, commas and quotes included; otherwise
    // `items` has one reader per item.
    struct LineSpec {
        TextTarget textLine = nullptr;
        std::vector<ItemReader> items;
    };
    std::vector<LineSpec> spec;
    spec.reserve(LineCount);
    auto textLine = [&spec](QString& out) {
        spec.push_back(LineSpec{&out, {}});
    };
    auto itemLine = [&spec](std::vector<ItemReader> items) {
        spec.push_back(LineSpec{nullptr, std::move(items)});
    };

    textLine(s.line1);
    itemLine(texts(s.repertoireCaptions));
    itemLine(texts(s.nicknames));
    itemLine(texts(s.styleCaptions));
    itemLine({yesNo(s.showCountryItems[0]), yesNo(s.showCountryItems[1])});
    textLine(s.versionMark);
    textLine(s.addMusicFolders[0]);
    textLine(s.addMusicFolders[1]);
    itemLine(texts(s.pauses));
    textLine(s.logFolders[0]);
    textLine(s.logFolders[1]);
    textLine(s.cdDrive);
    for (QString& caption : s.typeCaptions)
        textLine(caption);
    itemLine({flag(s.duplicateWarningItems[0]), flag(s.duplicateWarningItems[1])});
    {
        std::vector<ItemReader> colours;
        for (int& colour : s.typeColours)
            colours.push_back(number(colour));
        itemLine(std::move(colours));
    }
    itemLine(texts(s.programmerNames));
    itemLine({number(s.teaserPlaySeconds), number(s.teaserHoldOffSeconds)});
    itemLine({number(s.rememberedRepertoire), flag(s.recordTeachingDate), number(s.yearMinItems[0]),
              number(s.yearMaxItems[0]), number(s.yearMinItems[1]), number(s.yearMaxItems[1]),
              number(s.recentlyTaughtWeeks), number(s.dragIcon)});
    itemLine({number(s.displayLeft), number(s.displayTop), number(s.displayFlags), number(s.displayHeight),
              number(s.displayWidth), flag(s.searchSubstrings), number(s.colourScheme), number(s.displayWindowState)});
    // This line and the next mix forms. Kept tokens, number texts, texts and ON/OFF items accept
    // whatever they get, so among these only the yes/no items can fail.
    itemLine({token(s.line35Reserved), numberText(s.panelBackground), onOff(s.displayScreenSaver),
              yesNo(s.doTradPopups), yesNo(s.showDuration), yesNo(s.doPathTooltips), text(s.mouseWheelText),
              fraction(s.displayCentreFraction), yesNo(s.showCountriesPlayedEarlier)});
    itemLine({numberText(s.displayDanceCount), token(s.line36Item2), yesNo(s.hideLegend), yesNo(s.highContrast),
              yesNo(s.hideClock), token(s.line36FutureUse[0]), token(s.line36FutureUse[1]),
              token(s.line36FutureUse[2])});
    for (QString& group : s.countryGroups)
        textLine(group);

    // Lines beyond the last known one are ignored, and a short file ends the loop early, leaving
    // the remaining values as they were.
    const int available = static_cast<int>(std::min<qsizetype>(lines.size(), LineCount));
    // Tolerant mode never clears this, so there `failedLine` is what shows that something was
    // unreadable.
    result.ok = true;
    for (int n = 0; n < available; ++n) {
        const LineSpec& line = spec[static_cast<std::size_t>(n)];
        const QString& text = lines[n];
        if (line.textLine) {
            *line.textLine = text;
        } else {
            QString error;
            // `readItems` must stay on the left of the `&&`: in Tolerant mode later lines still
            // have to be read after a failure, while only the first failure is recorded.
            if (!readItems(text, line.items, mode, error) && result.failedLine == 0) {
                result.failedLine = n + 1;
                result.error = error;
            }
        }
        result.linesRead = n + 1;
        if (mode == Mode::Strict && result.failedLine != 0) {
            result.ok = false;
            return result;
        }
    }
    if (available < RequiredLines && mode == Mode::Strict) {
        result.ok = false;
        result.failedLine = available + 1;
        result.error = QStringLiteral("the file ends before line %1").arg(available + 1);
    }
    return result;
}

QStringList format(const Settings& s)
{
    using namespace SettingsLine;
    // Quoting lets a text hold commas without being split into more items when read back.
    auto quotedAll = [](const auto& values) {
        QStringList items;
        for (const QString& value : values)
            items.append(quoted(value));
        return join(items);
    };
    auto numbers = [](std::initializer_list<int> values) {
        QStringList items;
        for (int value : values)
            items.append(QString::number(value));
        return join(items);
    };
    // Flags are written as 1 or 0 because their reader takes numbers only and would refuse #TRUE#.
    auto oneZero = [](bool on) {
        return on ? 1 : 0;
    };

    QStringList lines;
    lines.reserve(LineCount);
    // `textLine` replaces line breaks with blanks, so a value containing one can't push the
    // following lines out of place.
    lines << textLine(s.line1) << quotedAll(s.repertoireCaptions) << quotedAll(s.nicknames)
          << quotedAll(s.styleCaptions) << join({yesNoItem(s.showCountryItems[0]), yesNoItem(s.showCountryItems[1])})
          << textLine(s.versionMark) << textLine(s.addMusicFolders[0]) << textLine(s.addMusicFolders[1])
          << quotedAll(s.pauses) << textLine(s.logFolders[0]) << textLine(s.logFolders[1]) << textLine(s.cdDrive);
    for (const QString& caption : s.typeCaptions)
        lines << textLine(caption);
    lines << numbers({oneZero(s.duplicateWarningItems[0]), oneZero(s.duplicateWarningItems[1])});
    {
        // `numbers` takes a braced list only, so the colours are joined in a loop of their own.
        QStringList colours;
        for (int colour : s.typeColours)
            colours.append(QString::number(colour));
        lines << join(colours);
    }
    lines << quotedAll(s.programmerNames) << numbers({s.teaserPlaySeconds, s.teaserHoldOffSeconds})
          << numbers({s.rememberedRepertoire, oneZero(s.recordTeachingDate), s.yearMinItems[0], s.yearMaxItems[0],
                      s.yearMinItems[1], s.yearMaxItems[1], s.recentlyTaughtWeeks, s.dragIcon})
          << numbers({s.displayLeft, s.displayTop, s.displayFlags, s.displayHeight, s.displayWidth,
                      oneZero(s.searchSubstrings), s.colourScheme, s.displayWindowState})
          << join({keptItem(s.line35Reserved), quoted(QString::number(s.panelBackground)),
                   quoted(s.displayScreenSaver ? QStringLiteral("ON") : QStringLiteral("OFF")),
                   yesNoItem(s.doTradPopups), yesNoItem(s.showDuration), yesNoItem(s.doPathTooltips),
                   quoted(s.mouseWheelText), quoted(QString::number(s.displayCentreFraction, 'f', 2)),
                   yesNoItem(s.showCountriesPlayedEarlier)})
          << join({quoted(QString::number(s.displayDanceCount)), keptItem(s.line36Item2), yesNoItem(s.hideLegend),
                   yesNoItem(s.highContrast), yesNoItem(s.hideClock), keptItem(s.line36FutureUse[0]),
                   keptItem(s.line36FutureUse[1]), keptItem(s.line36FutureUse[2])});
    for (const QString& group : s.countryGroups)
        lines << textLine(group);
    return lines;
}

} // namespace SettingsFormat
