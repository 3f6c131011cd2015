#include "database/databaseline.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace DatabaseLine {

int countQuotes(QStringView line)
{
    return static_cast<int>(line.count(QLatin1Char('"')));
}

namespace {

// Walks a line field by field, as the old line reader did: blanks before a
// field are skipped, a quoted field runs to the next double quote, anything
// else runs to the next comma.
class FieldReader {
public:
    explicit FieldReader(QStringView line)
        : m_line(line)
    {
    }

    bool atEnd() const { return m_pos >= m_line.size(); }

    // Next field's raw text. Returns false when the line has no more fields.
    bool next(QStringView& field, bool& quoted)
    {
        if (m_done)
            return false;
        while (m_pos < m_line.size() && (m_line[m_pos] == QLatin1Char(' ') || m_line[m_pos] == QLatin1Char('\t')))
            ++m_pos;
        quoted = false;
        if (m_pos < m_line.size() && m_line[m_pos] == QLatin1Char('"')) {
            const qsizetype start = m_pos + 1;
            const qsizetype close = m_line.indexOf(QLatin1Char('"'), start);
            if (close < 0)
                return false; // an open quote: the line was cut short
            field = m_line.mid(start, close - start);
            quoted = true;
            m_pos = close + 1;
            // Only blanks may stand between the closing quote and the comma.
            while (m_pos < m_line.size() && m_line[m_pos] == QLatin1Char(' '))
                ++m_pos;
            if (m_pos < m_line.size() && m_line[m_pos] != QLatin1Char(','))
                return false;
        } else {
            const qsizetype comma = m_line.indexOf(QLatin1Char(','), m_pos);
            const qsizetype end = comma < 0 ? m_line.size() : comma;
            field = m_line.mid(m_pos, end - m_pos).trimmed();
            m_pos = end;
        }
        if (m_pos < m_line.size())
            ++m_pos; // the comma
        else
            m_done = true;
        return true;
    }

private:
    QStringView m_line;
    qsizetype m_pos = 0;
    bool m_done = false;
};

bool parseDouble(QStringView text, double& value)
{
    if (text.isEmpty()) { // an empty number reads as 0
        value = 0;
        return true;
    }
    char buffer[64];
    if (text.size() >= static_cast<qsizetype>(sizeof buffer))
        return false;
    qsizetype n = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 127)
            return false;
        buffer[n++] = static_cast<char>(u);
    }
    const char* first = buffer;
    const char* last = buffer + n;
    if (*first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

// Converts like the old runtime: round half to even, then check the range.
template <typename Int>
bool parseInteger(QStringView text, Int& value)
{
    double d = 0;
    if (!parseDouble(text, d))
        return false;
    const double rounded = std::nearbyint(d);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min())
        || rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return false;
    value = static_cast<Int>(rounded);
    return true;
}

int digits(QStringView text, qsizetype from, qsizetype count, bool& ok)
{
    int v = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (c - u'0');
    }
    return v;
}

bool parseDate(QStringView text, QDateTime& value)
{
    if (text.startsWith(QLatin1Char('#')) && text.endsWith(QLatin1Char('#')) && text.size() >= 2)
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.isEmpty()) {
        value = DanceRecord::neverDate();
        return true;
    }
    // yyyy-mm-dd or yyyy-mm-dd hh:mm:ss
    if (text.size() != 10 && text.size() != 19)
        return false;
    bool ok = true;
    const int y = digits(text, 0, 4, ok);
    const int m = digits(text, 5, 2, ok);
    const int d = digits(text, 8, 2, ok);
    if (!ok || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return false;
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (text.size() == 19) {
        const int hh = digits(text, 11, 2, ok);
        const int mm = digits(text, 14, 2, ok);
        const int ss = digits(text, 17, 2, ok);
        if (!ok || text[10] != QLatin1Char(' ') || text[13] != QLatin1Char(':') || text[16] != QLatin1Char(':'))
            return false;
        time = QTime(hh, mm, ss);
        if (!time.isValid())
            return false;
    }
    value = QDateTime(date, time, Qt::UTC);
    return true;
}

QString escapeQuotes(const QString& text)
{
    if (!text.contains(QLatin1Char('"')))
        return text;
    QString copy = text;
    copy.replace(QLatin1Char('"'), QChar(QuoteCode));
    return copy;
}

void appendText(QString& out, const QString& text)
{
    out += QLatin1Char('"');
    out += escapeQuotes(text);
    out += QLatin1Char('"');
}

} // namespace

bool parse(QStringView line, DanceRecord& record, QString* error)
{
    FieldReader reader(line);
    QStringView f;
    bool quoted = false;
    int index = 0;
    auto fail = [&](const char* why) {
        if (error)
            *error = QStringLiteral("field %1: %2").arg(index + 1).arg(QLatin1String(why));
        return false;
    };
    auto text = [&](QString& out) {
        if (!reader.next(f, quoted))
            return fail("line cut short");
        out = f.toString();
        ++index;
        return true;
    };
    auto number = [&](auto& out) {
        if (!reader.next(f, quoted))
            return fail("line cut short");
        bool ok = false;
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(out)>, double>)
            ok = !quoted && parseDouble(f, out);
        else
            ok = !quoted && parseInteger(f, out);
        if (!ok)
            return fail("not a number that fits the field");
        ++index;
        return true;
    };
    auto date = [&](QDateTime& out) {
        if (!reader.next(f, quoted))
            return fail("line cut short");
        if (!parseDate(f, out))
            return fail("not a date");
        ++index;
        return true;
    };

    if (!(text(record.Filename) && text(record.Folder) && number(record.Speed) && number(record.Volume)
          && number(record.Duration) && text(record.Country) && number(record.Complexity) && number(record.Type)
          && number(record.Energy) && date(record.LastPlayed) && text(record.Choreographer)
          && number(record.Year) && number(record.Style) && date(record.LastTaught)
          && number(record.Repertoire) && number(record.Preferred) && text(record.Comment)
          && text(record.DisplayName)))
        return false;
    if (reader.next(f, quoted))
        return fail("more than 18 fields");
    return true;
}

QString formatNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    char buffer[400];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buffer, ptr - buffer);
}

QString formatDate(const QDateTime& value)
{
    const QDateTime v = value.isValid() ? value : DanceRecord::neverDate();
    const QTime t = v.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0)
        return QLatin1Char('#') + v.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
    return QLatin1Char('#') + v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('#');
}

QString format(const DanceRecord& r)
{
    QString out;
    out.reserve(64 + r.Filename.size() + r.Folder.size() + r.Comment.size() + r.DisplayName.size()
                + r.Country.size() + r.Choreographer.size());
    const QLatin1Char comma(',');
    appendText(out, r.Filename);
    out += comma;
    appendText(out, r.Folder);
    out += comma;
    out += formatNumber(r.Speed);
    out += comma;
    out += QString::number(r.Volume);
    out += comma;
    out += formatNumber(r.Duration);
    out += comma;
    appendText(out, r.Country);
    out += comma;
    out += QString::number(r.Complexity);
    out += comma;
    out += QString::number(r.Type);
    out += comma;
    out += QString::number(r.Energy);
    out += comma;
    out += formatDate(r.LastPlayed);
    out += comma;
    appendText(out, r.Choreographer);
    out += comma;
    out += QString::number(r.Year);
    out += comma;
    out += QString::number(r.Style);
    out += comma;
    out += formatDate(r.LastTaught);
    out += comma;
    out += QString::number(r.Repertoire);
    out += comma;
    out += QString::number(r.Preferred);
    out += comma;
    appendText(out, r.Comment);
    out += comma;
    appendText(out, r.DisplayName);
    return out;
}

} // namespace DatabaseLine
