/*
 * Brings a text to a form in which accented and plain spellings compare equal. foldedLetters looks
 * up one UTF-16 unit; FoldAccents replaces the units it knows, copies the rest and upper-cases the
 * result, so "Señor" becomes "SENOR".
 */
#include "selector/foldaccents.h"

QStringView foldedLetters(char16_t c)
{
    switch (c) {
    case u'À':
    case u'Á':
    case u'Â':
    case u'Ã':
    case u'Ä':
    case u'Å':
    case u'à':
    case u'á':
    case u'â':
    case u'ã':
    case u'ä':
    case u'å':
        return u"A";
    case u'Ç':
    case u'ç':
        return u"C";
    case u'È':
    case u'É':
    case u'Ê':
    case u'Ë':
    case u'è':
    case u'é':
    case u'ê':
    case u'ë':
        return u"E";
    case u'Ì':
    case u'Í':
    case u'Î':
    case u'Ï':
    case u'ì':
    case u'í':
    case u'î':
    case u'ï':
        return u"I";
    case u'Ñ':
    case u'ñ':
        return u"N";
    case u'Š':
    case u'š':
        return u"S";
    case u'Ð':
    case u'ð':
        return u"D";
    case u'Ù':
    case u'Ú':
    case u'Û':
    case u'Ü':
    case u'ù':
    case u'ú':
    case u'û':
    case u'ü':
        return u"U";
    case u'Ý':
    case u'Ÿ':
    case u'ý':
    case u'ÿ':
        return u"Y";
    case u'Ž':
    case u'ž':
        return u"Z";
    case u'Ø':
    case u'ø':
        return u"O";
    case u'ß':
        // Lower case here, so a direct caller sees "ss"; FoldAccents turns it into "SS" at the
        // end.
        return u"ss";
    case u'Æ':
    case u'æ':
        return u"AE";
    case u'Þ':
    case u'þ':
        return u"TH";
    case u'Œ':
    case u'œ':
        return u"OE";
    default:
        // Empty means "keep the character". Halves of surrogate pairs land here too and are copied
        // in turn, so pairs stay whole.
        return {};
    }
}

QString FoldAccents(QStringView text)
{
    // Every replacement is one character for one, except the four that give
    // two letters; the result is then upper-cased as a whole, as the text
    // would be after the replacements.
    QString folded;
    // Each two-letter replacement adds one unit, so eight of them fit before the text may have to
    // reallocate.
    folded.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const QStringView letters = foldedLetters(ch.unicode());
        if (letters.isEmpty())
            folded.append(ch);
        else
            folded.append(letters);
    }
    return std::move(folded).toUpper();
}
