#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = Cp1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Cp1252::encode(text), all);
}

TEST(Cp1252, DecodesTheCodePageNotLatin1)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    const Case cases[] = {
        {0x41, u'A'},
        {0x80, u'\u20AC'},
        {0x8A, u'\u0160'},
        {0x92, u'\u2019'},
        {0x96, u'\u2013'},
        {0x9A, u'\u0161'},
        {0x9F, u'\u0178'},
        {0xA0, u'\u00A0'},
        {0xE9, u'\u00E9'},
        {0xFF, u'\u00FF'},
        // Undefined in the code page: kept as the C1 control of the same value.
        {0x81, u'\u0081'},
        {0x8D, u'\u008D'},
        {0x8F, u'\u008F'},
        {0x90, u'\u0090'},
        {0x9D, u'\u009D'},
    };
    for (const Case& c : cases) {
        const QString text = Cp1252::decode(QByteArray(1, static_cast<char>(c.byte)));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), c.unicode) << "byte 0x" << std::hex << int(c.byte);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    struct Case {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QStringLiteral("Caf\u00E9 \u0160etnja \u20AC"), QByteArray("Caf\xE9 \x8A"
                                                                    "etnja \x80")},
        // Romanian comma-below S, Turkish soft g, Polish L with stroke.
        {QStringLiteral("Hora din \u0218ura"), QByteArray("Hora din ?ura")},
        {QStringLiteral("Da\u011Fl\u0131 \u0141"), QByteArray("Da?l? ?")},
        {QStringLiteral("\u4E2D"), QByteArray("?")},
        // One character beyond the BMP (two UTF-16 units) is one "?".
        {QStringLiteral("a\U0001F600b"), QByteArray("a?b")},
        // The C1 control 0x80 is not a character of the code page (0x80 is the euro).
        {QStringLiteral("\u0080"), QByteArray("?")},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1252::encode(c.text), c.bytes) << c.text.toStdString();
}

TEST(Cp1252, EncodeAppendKeepsWhatIsThere)
{
    QByteArray out("head:");
    Cp1252::encodeAppend(u"\u00C7oban \u2014 \u0219", out);
    EXPECT_EQ(out, QByteArray("head:\xC7oban \x97 ?"));
}

} // namespace
