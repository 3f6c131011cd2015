/*
 * Turns a dance record, or the text of a list row, into the ready strings of the hover line, with
 * forEntry deciding from the row's text and record whether to hide the line, hand over to forDance
 * or show empty fields under a caption.
 */
#include "selector/panelhoverline.h"

#include "database/dancerecord.h"
#include "database/entrykind.h"
#include "selector/infotext.h"

namespace {

QString withoutLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    // Text of blanks only leaves i at its size, and mid() then gives an empty string.
    return text.mid(i);
}

} // namespace

PanelHoverLine PanelHoverLine::forDance(const DanceRecord& dance, bool showCountry)
{
    PanelHoverLine line;
    line.fieldsShown = true;
    line.energy = InfoText::energyText(dance.Energy);
    line.complexity = InfoText::complexityText(dance.Complexity);
    const QString choreographer = withoutLeadingBlanks(dance.Choreographer);
    // Records without a known choreographer often say so in words ("choreo unknown").
    if (!choreographer.startsWith(QLatin1String("choreo"), Qt::CaseInsensitive))
        line.choreographer = choreographer;
    line.placeCaption = showCountry ? QStringLiteral("From:") : QStringLiteral("By:");
    // Copied as the record has it, so leading blanks and placeholder texts stay here.
    line.place = showCountry ? dance.Country : dance.Choreographer;
    line.length = InfoText::lengthText(dance.Duration);
    line.comment = dance.Comment;
    return line;
}

PanelHoverLine PanelHoverLine::forEntry(const QString& entryText, const DanceRecord* dance, bool showCountry)
{
    const Entry::Kind kind = Entry::kindOf(entryText);
    // Tested before the pointer, so a special entry hides the line even when a record is passed.
    if (kind == Entry::Kind::Empty || Entry::isSpecial(kind))
        return hidden();
    if (dance)
        return forDance(*dance, showCountry);
    // A name the database no longer has: its fields show, without data.
    PanelHoverLine line;
    line.fieldsShown = true;
    line.placeCaption = showCountry ? QStringLiteral("From:") : QStringLiteral("By:");
    return line;
}
