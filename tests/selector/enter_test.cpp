#include "selectorfixture.h"

namespace {

QStringList names(std::initializer_list<const char*> items)
{
    QStringList l;
    for (const char* item : items)
        l << QString::fromUtf8(item);
    return l;
}

class EnterTest : public SelectorFixture {
protected:
    void SetUp() override
    {
        QStringList all = names({"Alunelul", "Hora Mare", "Hóra Lunga", "Šetnja", "Tango", "Tanec"});
        for (int i = 1; i <= 30; ++i)
            all << QStringLiteral("Zz %1").arg(i, 2, 10, QLatin1Char('0'));
        loadNames(all);
    }
    void type(const QString& text)
    {
        selector.otherKey();
        selector.setSearchText(text);
    }
};

TEST_F(EnterTest, EnterThreeTimesQueuesTheDanceTwice)
{
    type(QStringLiteral("Tan"));
    selector.pressEnter(false);
    selector.pressEnter(false);
    selector.pressEnter(false);
    EXPECT_EQ(queue.calls, names({"append Tanec", "append Tanec"}));
    // Any other key clears the memory.
    selector.otherKey();
    selector.pressEnter(true);
    EXPECT_EQ(queue.calls, names({"append Tanec", "append Tanec", "top Tanec"}));
}

TEST_F(EnterTest, TheTargetIsTheFirstVisibleRowHoldingTheText)
{
    struct Case {
        const char* text;
        bool substrings;
        const char* queued; // nullptr: nothing
    };
    const Case cases[] = {
        // The jump puts Hora Mare on top; Hóra Lunga's folded name does not
        // hold HORA (ó is not folded), so the first row holding it is Hora Mare.
        {"Hora", false, "Hora Mare"},
        {"*lung", false, "Hóra Lunga"},
        {"*setnja", false, "Šetnja"},
        // The search text is not folded.
        {"*Šetnja", true, nullptr},
        // Narrowed by the comment: no row holds the text, "?" takes the top row.
        {"?zz", false, nullptr},
        // Head-and-part: the top row.
        {"TAN*C", false, "Tanec"},
        {"*", false, "Alunelul"},
        {"xyz", false, nullptr},
    };
    for (const Case& c : cases) {
        queue.calls.clear();
        selector.superClear();
        selector.setSearchSubstrings(c.substrings);
        type(QString::fromUtf8(c.text));
        selector.pressEnter(false);
        if (c.queued)
            EXPECT_EQ(queue.calls, QStringList{QStringLiteral("append ") + QString::fromUtf8(c.queued)}) << c.text;
        else
            EXPECT_TRUE(queue.calls.isEmpty()) << c.text << " queued " << queue.calls.value(0).toStdString();
    }
}

TEST_F(EnterTest, AQuestionMarkTextQueuesTheTopRowWhenNoRowHoldsIt)
{
    std::vector<DanceRecord> records;
    DanceRecord r = dance(QStringLiteral("Kolo"));
    r.Comment = QStringLiteral("a quick one");
    records.push_back(r);
    records.push_back(dance(QStringLiteral("Hora")));
    load(std::move(records));
    type(QStringLiteral("?quick"));
    ASSERT_EQ(selector.foundCount(), 1);
    selector.pressEnter(false);
    EXPECT_EQ(queue.calls, names({"append Kolo"}));
}

TEST_F(EnterTest, OnlyTheTwentyThreeVisibleRowsAreLookedAt)
{
    type(QStringLiteral("Zz 24"));
    ASSERT_EQ(topName(), "Zz 24");
    selector.pressEnter(false);
    EXPECT_EQ(queue.calls, names({"append Zz 24"}));

    // Scrolled back to the top, the rows show Alunelul .. Zz 17.
    queue.calls.clear();
    selector.setTop(0);
    selector.pressEnter(false);
    EXPECT_TRUE(queue.calls.isEmpty());
}

TEST_F(EnterTest, AnEqualsTextQueuesAShowMessage)
{
    type(QStringLiteral("=Break: 10 minutes"));
    selector.pressEnter(false);
    selector.pressEnter(true);
    EXPECT_EQ(queue.calls, names({"message SHOW:Break: 10 minutes", "top-message SHOW:Break: 10 minutes"}));
    // No search ran.
    EXPECT_EQ(selector.foundCount(), 36);
}

TEST_F(EnterTest, NothingToQueueFromAnEmptyList)
{
    type(QStringLiteral("*nothing like it"));
    ASSERT_EQ(selector.foundCount(), 0);
    for (const char* text : {"*nothing like it", "?"}) {
        selector.setSearchText(QString::fromLatin1(text));
        selector.pressEnter(false);
    }
    EXPECT_TRUE(queue.calls.isEmpty());
}

} // namespace
