#include "settings/settingsline.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace SettingsLine {

namespace {

// The writers' stand-in for a double quote inside a quoted text (the database
// file uses the same code).
constexpr char16_t QuoteCode = 15;

// Blanks around items are skipped: the same characters that trimming an
// unquoted item removes, so that an item always splits back to itself.
bool isBlank(QChar c)
{
    return c.isSpace();
}

// Rounds half to even, as the old runtime converted to whole numbers; nothing
// when the result does not fit in 32 bits.
std::optional<int> roundToInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(rounded);
}

// A plain number such as "-12", "3.5", ".95", "+7" or "1e3"; nothing else.
std::optional<double> plainNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::string buffer;
    buffer.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Digits, sign, point and exponent only: from_chars would also take "inf", "nan" and hex.
        if (!((u >= u'0' && u <= u'9') || u == u'-' || u == u'+' || u == u'.' || u == u'e' || u == u'E'))
            return std::nullopt;
        buffer.push_back(static_cast<char>(u));
    }
    const char* first = buffer.data();
    const char* last = first + buffer.size();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString withoutLineBreaks(QString text)
{
    for (QChar& c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

} // namespace

std::optional<std::vector<Item>> split(QStringView line)
{
    std::vector<Item> items;
    qsizetype pos = 0;
    const qsizetype size = line.size();
    while (true) {
        while (pos < size && isBlank(line[pos]))
            ++pos;
        Item item;
        if (pos < size && line[pos] == QLatin1Char('"')) {
            const qsizetype close = line.indexOf(QLatin1Char('"'), pos + 1);
            if (close < 0)
                return std::nullopt; // an open quote
            item.quoted = true;
            item.token = line.mid(pos, close + 1 - pos).toString();
            item.text = unescape(line.mid(pos + 1, close - pos - 1).toString());
            pos = close + 1;
            while (pos < size && isBlank(line[pos]))
                ++pos;
            if (pos < size && line[pos] != QLatin1Char(','))
                return std::nullopt; // text after the closing quote
        } else {
            qsizetype comma = line.indexOf(QLatin1Char(','), pos);
            if (comma < 0)
                comma = size;
            item.token = line.mid(pos, comma - pos).trimmed().toString();
            item.text = unescape(item.token);
            pos = comma;
        }
        items.push_back(std::move(item));
        if (pos >= size)
            return items;
        ++pos; // the comma; a comma at the end starts one more (empty) item
    }
}

std::optional<int> integer(const Item& item)
{
    if (item.quoted)
        return std::nullopt;
    if (item.text.isEmpty())
        return 0;
    const std::optional<double> value = plainNumber(item.text);
    if (!value)
        return std::nullopt;
    return roundToInt(*value);
}

std::optional<bool> yesNo(const Item& item)
{
    if (item.quoted)
        return std::nullopt;
    if (item.text.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return true;
    if (item.text.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return false;
    if (item.text.isEmpty())
        return std::nullopt;
    const std::optional<double> value = plainNumber(item.text);
    if (!value)
        return std::nullopt;
    return *value != 0;
}

double leadingNumber(QStringView text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    const qsizetype start = pos;
    if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+')))
        ++pos;
    bool point = false;
    bool digits = false;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ++pos;
    }
    if (!digits)
        return 0;
    QStringView number = text.mid(start, pos - start);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    const std::optional<double> value = plainNumber(number);
    return value ? *value : 0; // beyond the range of a double
}

int leadingInteger(QStringView text)
{
    const double value = leadingNumber(text);
    if (const std::optional<int> rounded = roundToInt(value))
        return *rounded;
    return value < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

QString quoted(const QString& text)
{
    QString escaped = withoutLineBreaks(text);
    escaped.replace(QLatin1Char('"'), QChar(QuoteCode));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString textLine(const QString& text)
{
    return withoutLineBreaks(text);
}

QString yesNoItem(bool value)
{
    return value ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
}

QString join(const QStringList& items)
{
    return items.join(QLatin1Char(','));
}

QString unescape(const QString& text)
{
    if (!text.contains(QChar(QuoteCode)))
        return text;
    QString copy = text;
    copy.replace(QChar(QuoteCode), QLatin1Char('"'));
    return copy;
}

} // namespace SettingsLine
