#include "selector/foldaccents.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldAccents, ReplacesEachListedLetterThenUpperCases)
{
    struct Case {
        const char* text;
        const char* folded;
    };
    const Case cases[] = {
        {"ÀÁÂÃÄÅàáâãäå", "AAAAAAAAAAAA"},
        {"Çç", "CC"},
        {"ÈÉÊËèéêë", "EEEEEEEE"},
        {"ÌÍÎÏìíîï", "IIIIIIII"},
        {"Ññ", "NN"},
        {"Šš", "SS"},
        {"Ðð", "DD"},
        {"ÙÚÛÜùúûü", "UUUUUUUU"},
        {"ÝŸýÿ", "YYYY"},
        {"Žž", "ZZ"},
        {"Øø", "OO"},
        // The two-letter replacements make the text longer.
        {"ß", "SS"},
        {"Ææ", "AEAE"},
        {"Þþ", "THTH"},
        {"Œœ", "OEOE"},
        {"Straße", "STRASSE"},
        {"Çoban Çalgısı", "COBAN CALGISI"},
        {"Šetnja", "SETNJA"},
        // Only Ø and ø are in the O group: the other accented O letters are
        // upper-cased and keep their accents, like every letter not listed.
        {"Hóra Ömer Őz", "HÓRA ÖMER ŐZ"},
        {"Çiftetelli #02", "CIFTETELLI #02"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoldAccents(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

} // namespace
