// The Selector's search box on any text: a sequence of texts typed into it,
// each followed by Enter and by JumpToName on the same text.
//
// Input: byte 0 holds flags (below); the rest is UTF-8, one typed text per
// line. Beyond "never crash": the found list is always a part of the filter
// result in table order, the scroll position stays within its bounds, and
// Enter never queues the same dance three times in a row.
#include "database/dancetable.h"
#include "platform/clock.h"
#include "selector/queuetarget.h"
#include "selector/selector.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

enum Flag : std::uint8_t {
    Substrings = 1, // "Search using substrings" on
    Shift = 2,      // Enter with Shift held
    Easy = 4,       // only easy dances
    WeekBox = 8,    // a week box in use: the search text is not re-applied by the filter
};

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 15), QTime(20, 0), Qt::UTC); }
    bool uses24HourFormat() const override { return true; }
};

[[noreturn]] void fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "search text: %s %s\n", what, qPrintable(detail));
    std::abort();
}

class CheckingQueue final : public QueueTarget {
public:
    void appendDance(const DanceRecord& dance) override { queued(dance.DisplayName); }
    void insertDanceAtTop(const DanceRecord& dance) override { queued(dance.DisplayName); }
    void appendMessage(const QString& entry) override { message(entry); }
    void insertMessageAtTop(const QString& entry) override { message(entry); }

    void reset()
    {
        m_last.clear();
        m_repeats = 0;
    }

private:
    void queued(const QString& name)
    {
        m_repeats = name == m_last ? m_repeats + 1 : 1;
        m_last = name;
        if (m_repeats > 2)
            fail("Enter queued a dance three times in a row:", name);
    }
    static void message(const QString& entry)
    {
        if (!entry.startsWith(QLatin1String("SHOW:")))
            fail("a message entry without SHOW:", entry);
    }

    QString m_last;
    int m_repeats = 0;
};

DanceTable makeTable()
{
    const char* names[] = {"Alunelul",   "Ali Pasa",    "Çiftetelli",  "D'Hammerschmiedsg'selln",
                           "Ersko Kolo", "Hora",        "Hóra Lunga",  "Horà Mare",
                           "Kol-o",      "Mayim-Mayim", "Mayim Mayim", "Orašče",
                           "Šetnja",     "Straße",      "Tango",       "Tan Go",
                           "Tanec",      "Ta'am",       "Æbleskiver",  "Þórr",
                           "Zorba",      "Zz*?",        "=Break",      "?",
                           "*",          "a",           "A#01",        "A#02"};
    DanceTable table;
    int i = 0;
    for (const char* name : names) {
        DanceRecord r;
        r.DisplayName = QString::fromUtf8(name);
        r.Comment = i % 3 ? QStringLiteral("slow waltz, the girls' line") : QString();
        r.Complexity = static_cast<std::uint8_t>(i % 4);
        r.Country = i % 2 ? QStringLiteral("Serbia") : QString();
        table.append(r);
        ++i;
    }
    // Many more, so that the list scrolls.
    for (int n = 0; n < 60; ++n) {
        DanceRecord r;
        r.DisplayName = QStringLiteral("Dance %1").arg(n, 3, 10, QLatin1Char('0'));
        r.Complexity = static_cast<std::uint8_t>(n % 4);
        table.append(r);
    }
    table.sortByName();
    return table;
}

struct Harness {
    DanceTable table = makeTable();
    FixedClock clock;
    CheckingQueue queue;
    Selector selector{table, clock, queue};
};

void check(const Harness& h, const QString& text)
{
    const Selector& s = h.selector;
    if (s.top() < 0 || s.top() > s.maxTop())
        fail("top outside the list after", text);
    // The found list is a subsequence of the matching records, in table order.
    int next = 0;
    for (const DanceRecord& dance : s.dancesSelected()) {
        while (next < h.table.count() && h.table[next].DisplayName != dance.DisplayName)
            ++next;
        if (next == h.table.count())
            fail("a found dance out of order or not in the table:", dance.DisplayName);
        if (!h.table[next].Matches)
            fail("a found dance that does not match the choices:", dance.DisplayName);
        ++next;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness* h = new Harness;
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    Selector& s = h->selector;
    s.superClear();
    s.setSearchSubstrings((flags & Substrings) != 0);
    if (flags & Easy)
        s.setComplexity(1);
    if (flags & WeekBox)
        s.setWeekBox(Selector::WeekBox::PlayedOver, QStringLiteral("2"));

    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QStringList texts = input.split(QLatin1Char('\n'));
    for (const QString& text : texts) {
        s.setSearchText(text);
        h->queue.reset(); // a change of the text clears the Enter memory
        check(*h, text);
        s.pressEnter((flags & Shift) != 0);
        s.pressEnter((flags & Shift) != 0);
        s.pressEnter((flags & Shift) != 0);
        s.JumpToName(text);
        check(*h, text);
        // A filter run with the text in the box re-applies it.
        s.ApplySelection();
        check(*h, text);
    }
    return 0;
}
