/*
 * Converts one database line into a DanceRecord and back. For reading, parse() takes raw fields
 * from a FieldReader, hands them to the typed converters and stops at the first that fails. For
 * writing, a LineWriter fills a plain buffer, which for a whole record must have been sized with
 * maxEncodedSize(). The two directions meet in the written flag: each number read is rendered
 * again by the writer and compared, so a caller learns whether the line would come out unchanged.
 * The field order stands in both parse() and writeEncoded() and must stay the same in both.
 */
#include "database/databaseline.h"

#include "platform/cp1252.h"

#include <algorithm>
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

    // True once the last field of the line has been read.
    bool finished() const { return m_done; }
    // False once the line deviated from the written form (blanks around fields).
    bool regular() const { return m_regular; }

    // Next field's raw text. Returns false when the line has no more fields.
    bool next(QStringView& field, bool& quoted)
    {
        if (m_done)
            return false;
        const qsizetype fieldStart = m_pos;
        while (m_pos < m_line.size() && (m_line[m_pos] == QLatin1Char(' ') || m_line[m_pos] == QLatin1Char('\t')))
            ++m_pos;
        if (m_pos != fieldStart)
            m_regular = false;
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
            const qsizetype afterQuote = m_pos;
            // Tabs are skipped before a field but not here: a tab after the closing quote makes
            // the field fail, as does anything else that is not a comma.
            while (m_pos < m_line.size() && m_line[m_pos] == QLatin1Char(' '))
                ++m_pos;
            if (m_pos != afterQuote)
                m_regular = false;
            if (m_pos < m_line.size() && m_line[m_pos] != QLatin1Char(','))
                return false;
        } else {
            const qsizetype comma = m_line.indexOf(QLatin1Char(','), m_pos);
            const qsizetype end = comma < 0 ? m_line.size() : comma;
            const QStringView raw = m_line.mid(m_pos, end - m_pos);
            field = raw.trimmed();
            if (field.size() != raw.size())
                m_regular = false;
            m_pos = end;
        }
        // Consuming the comma leaves m_done false even when nothing follows it, so a trailing
        // comma announces one more, empty field: "1," yields "1" and then an empty text.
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
    bool m_regular = true;
};

// Whether `raw` is exactly how the writer writes the value (defined below).
bool writtenAs(QStringView raw, double value);
bool writtenAs(QStringView raw, int value);

// A date as the writer writes it: "#yyyy-mm-dd#", or with a time of day that is not midnight.
bool dateWrittenAs(QStringView raw, const QDateTime& value)
{
    // parseDate() has already accepted the same text, so the length settles the form: 12 is a
    // ten-character date between two # signs, 21 is date and time between them. A date read
    // without the signs fails here.
    if (raw.size() < 2 || raw.front() != QLatin1Char('#') || raw.back() != QLatin1Char('#'))
        return false;
    if (raw.size() == 12)
        return true;
    const QTime t = value.time();
    return raw.size() == 21 && (t.hour() != 0 || t.minute() != 0 || t.second() != 0);
}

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
    // The whole text has to be used up, which refuses "12abc". The isfinite test refuses "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc() && ptr == last && std::isfinite(value);
}

// Converts like the old runtime: round half to even, then check the range.
template <typename Int> bool parseInteger(QStringView text, Int& value)
{
    // The usual case: a plain whole number.
    if (!text.isEmpty() && text.size() <= 6) {
        // Six characters at most keep v far inside a long. A lone minus sign has no digit after
        // it, so plain starts false and the slower path below refuses it.
        qsizetype i = text[0] == QLatin1Char('-') ? 1 : 0;
        long v = 0;
        bool plain = i < text.size();
        for (; plain && i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            plain = c >= u'0' && c <= u'9';
            v = v * 10 + (c - u'0');
        }
        if (plain) {
            if (text[0] == QLatin1Char('-'))
                v = -v;
            if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max())
                return false;
            value = static_cast<Int>(v);
            return true;
        }
    }
    double d = 0;
    if (!parseDouble(text, d))
        return false;
    // With the default rounding mode a tie goes to the even neighbour: "2.5" gives 2, "3.5" gives
    // 4. The range is tested on the rounded double before the cast, because casting a double that
    // does not fit the integer type is undefined.
    const double rounded = std::nearbyint(d);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max()))
        return false;
    value = static_cast<Int>(rounded);
    return true;
}

// Reads a fixed-width run of digits. A non-digit clears ok and nothing here sets it, so several
// calls can share one flag that is tested once. The caller must have checked that the text reaches
// from + count.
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
    // The # signs are optional when reading, and "##" ends up empty like a blank field, which
    // gives the never date. The size test keeps a lone "#" from counting as both signs.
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

} // namespace

bool parse(QStringView line, DanceRecord& record, QString* error, bool* written)
{
    FieldReader reader(line);
    QStringView f;
    bool quoted = false;
    int index = 0;
    bool canonical = written != nullptr;
    // index counts the fields read so far, so the reason names the current one: a bad Speed, the
    // third field, gives "field 3: ...".
    auto fail = [&](const char* why) {
        if (error)
            *error = QStringLiteral("field %1: %2").arg(index + 1).arg(QLatin1String(why));
        return false;
    };
    auto text = [&](QString& out) {
        if (!reader.next(f, quoted))
            return fail("line cut short");
        out = f.toString();
        canonical = canonical && quoted;
        ++index;
        return true;
    };
    auto number = [&](auto& out) {
        if (!reader.next(f, quoted))
            return fail("line cut short");
        bool ok = false;
        // A quoted number is refused, whereas a quoted date still reads and merely is not
        // canonical. The type of out picks the converter and, for integers, the range that
        // parseInteger() enforces.
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(out)>, double>)
            ok = !quoted && parseDouble(f, out);
        else
            ok = !quoted && parseInteger(f, out);
        if (!ok)
            return fail("not a number that fits the field");
        if (canonical) {
            if constexpr (std::is_same_v<std::remove_reference_t<decltype(out)>, double>)
                canonical = writtenAs(f, out);
            else
                canonical = writtenAs(f, static_cast<int>(out));
        }
        ++index;
        return true;
    };
    auto date = [&](QDateTime& out) {
        if (!reader.next(f, quoted))
            return fail("line cut short");
        if (!parseDate(f, out))
            return fail("not a date");
        canonical = canonical && !quoted && dateWrittenAs(f, out);
        ++index;
        return true;
    };

    // The && chain runs from left to right and stops at the first false, so it is the column order
    // of the file, and members after the failing field keep their old values.
    if (!(text(record.Filename) && text(record.Folder) && number(record.Speed) && number(record.Volume) &&
          number(record.Duration) && text(record.Country) && number(record.Complexity) && number(record.Type) &&
          number(record.Energy) && date(record.LastPlayed) && text(record.Choreographer) && number(record.Year) &&
          number(record.Style) && date(record.LastTaught) && number(record.Repertoire) && number(record.Preferred) &&
          text(record.Comment) && text(record.DisplayName)))
        return false;
    // A comma after field 18 also leads here, since it announces a further field. index is 18 by
    // then, so the reason reads "field 19: more than 18 fields".
    if (!reader.finished())
        return fail("more than 18 fields");
    if (written)
        *written = canonical && reader.regular();
    return true;
}

namespace {

// Writes one record's line straight into a byte buffer that has room for it.
class LineWriter {
public:
    explicit LineWriter(char* out)
        : m_p(out)
    {
    }
    char* end() const { return m_p; }

    void put(char c) { *m_p++ = c; }

    // Plain decimals for every value a record holds; only absurd magnitudes
    // (which a reader still accepts) take an exponent, to bound the length.
    void number(double value)
    {
        // Catches minus zero too, which to_chars would write as "-0", and replaces infinities and
        // NaN, which parseDouble() would refuse on the next read.
        if (value == 0 || !std::isfinite(value)) {
            put('0');
            return;
        }
        const double magnitude = std::fabs(value);
        const auto format =
            (magnitude >= 1e-9 && magnitude < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
        // Without a precision, to_chars gives the shortest digits that read back as the same
        // double: 0.95 becomes "0.95", 120.0 becomes "120". m_p moves on success alone, so the
        // fallback zero lands where the number would have started.
        const auto [ptr, ec] = std::to_chars(m_p, m_p + MaxNumberChars, value, format);
        if (ec != std::errc())
            put('0');
        else
            m_p = ptr;
    }

    void integer(int value) { m_p = std::to_chars(m_p, m_p + 12, value).ptr; }

    void digits(int value, int width)
    {
        // Fills from the right, so missing places become zeros: 7 with width 2 gives "07". The
        // value must not be negative or need more than width digits, which is why date() clamps
        // the year.
        for (int i = width - 1; i >= 0; --i) {
            m_p[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
        m_p += width;
    }

    void date(const QDateTime& value)
    {
        const QDateTime v = value.isValid() ? value : DanceRecord::neverDate();
        const QDate d = v.date();
        const QTime t = v.time();
        put('#');
        digits(std::clamp(d.year(), 0, 9999), 4);
        put('-');
        digits(d.month(), 2);
        put('-');
        digits(d.day(), 2);
        if (t.hour() != 0 || t.minute() != 0 || t.second() != 0) {
            put(' ');
            digits(t.hour(), 2);
            put(':');
            digits(t.minute(), 2);
            put(':');
            digits(t.second(), 2);
        }
        put('#');
    }

    // A text field in double quotes; a double quote inside travels as code 15.
    void text(const QString& value)
    {
        put('"');
        const auto* src = reinterpret_cast<const char16_t*>(value.constData());
        const qsizetype n = value.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = src[i];
            if (c == u'"') {
                put(static_cast<char>(QuoteCode));
            } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                // In these two ranges Windows-1252 has the same codes as Unicode, so the unit is
                // the byte. From 0x80 to 0x9F they differ: the euro sign, U+20AC, is byte 0x80 and
                // needs the table below.
                put(static_cast<char>(c));
            } else {
                // Rare: let the code page table map it (or make it "?").
                const qsizetype take = (QChar::isHighSurrogate(c) && i + 1 < n) ? 2 : 1;
                const QByteArray encoded = Cp1252::encode(QStringView(src + i, take));
                for (char e : encoded)
                    put(e);
                i += take - 1;
            }
        }
        put('"');
    }

    static constexpr int MaxNumberChars = 48;
    // Room one record's line can need at most.
    static qsizetype room(const DanceRecord& r)
    {
        // Text counts one byte per UTF-16 unit, since the code page has single-byte codes and a
        // replaced quote stays one byte. The constant part is for numbers, dates, quotes and
        // commas; a field added to writeEncoded() needs its share here.
        return r.Filename.size() + r.Folder.size() + r.Country.size() + r.Choreographer.size() + r.Comment.size() +
               r.DisplayName.size() + 2 * MaxNumberChars + 128;
    }

private:
    char* m_p;
};

bool writtenAs(QStringView raw, double value)
{
    // The writer itself defines the written form, so the value just read is rendered and compared:
    // ".95" and "0.950" both read as 0.95 but differ from "0.95".
    char buffer[LineWriter::MaxNumberChars];
    LineWriter w(buffer);
    w.number(value);
    return QLatin1String(buffer, w.end() - buffer) == raw;
}

bool writtenAs(QStringView raw, int value)
{
    char buffer[16];
    LineWriter w(buffer);
    w.integer(value);
    return QLatin1String(buffer, w.end() - buffer) == raw;
}

} // namespace

qsizetype maxEncodedSize(const DanceRecord& record)
{
    return LineWriter::room(record);
}

char* writeEncoded(const DanceRecord& r, char* out)
{
    // The calls mirror the chain in parse(), field by field. The six text() calls give the 12
    // double quotes that the loader's quote pass demands, because text() replaces the inner ones.
    LineWriter w(out);
    w.text(r.Filename);
    w.put(',');
    w.text(r.Folder);
    w.put(',');
    w.number(r.Speed);
    w.put(',');
    w.integer(r.Volume);
    w.put(',');
    w.number(r.Duration);
    w.put(',');
    w.text(r.Country);
    w.put(',');
    w.integer(r.Complexity);
    w.put(',');
    w.integer(r.Type);
    w.put(',');
    w.integer(r.Energy);
    w.put(',');
    w.date(r.LastPlayed);
    w.put(',');
    w.text(r.Choreographer);
    w.put(',');
    w.integer(r.Year);
    w.put(',');
    w.integer(r.Style);
    w.put(',');
    w.date(r.LastTaught);
    w.put(',');
    w.integer(r.Repertoire);
    w.put(',');
    w.integer(r.Preferred);
    w.put(',');
    w.text(r.Comment);
    w.put(',');
    w.text(r.DisplayName);
    return w.end();
}

void appendEncoded(const DanceRecord& r, QByteArray& out)
{
    // Grows the array to the upper bound, writes in place and cuts back to the real length. That
    // length is measured from the start of out, so lines appended earlier are kept.
    const qsizetype start = out.size();
    out.resize(start + maxEncodedSize(r));
    char* end = writeEncoded(r, out.data() + start);
    out.resize(end - out.constData());
}

QString format(const DanceRecord& record)
{
    QByteArray bytes;
    appendEncoded(record, bytes);
    return Cp1252::decode(bytes);
}

QString formatNumber(double value)
{
    char buffer[LineWriter::MaxNumberChars];
    LineWriter w(buffer);
    w.number(value);
    return QString::fromLatin1(buffer, w.end() - buffer);
}

QString formatDate(const QDateTime& value)
{
    char buffer[32];
    LineWriter w(buffer);
    w.date(value);
    return QString::fromLatin1(buffer, w.end() - buffer);
}

} // namespace DatabaseLine
