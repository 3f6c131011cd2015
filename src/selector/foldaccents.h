#pragma once

#include <QString>
#include <QStringView>

// The accent folding of name searches: the accented letters of the Western
// code page that users type without their accents become their plain letters
// (ß becomes ss, Æ AE, Þ TH, Œ OE), then the whole text is upper-cased. Other
// accented letters, such as ó or ő, are only upper-cased, so a search text
// holding them never matches a folded name.
QString FoldAccents(QStringView text);

// The plain letters that `c` folds to, before upper-casing: empty when `c` is
// not folded, else one or two Latin letters.
QStringView foldedLetters(char16_t c);
