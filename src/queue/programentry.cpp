/*
 * Classifies an entry by comparing its text, without a table lookup or stored state.
 */
#include "queue/programentry.h"

bool ProgramEntry::isBlank(const QString& text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

bool ProgramEntry::isStopIgnoringTrailingBlanks(const QString& text)
{
    // Steps back over trailing blanks only; a text made of blanks ends at 0 and compares as empty.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return QStringView(text).left(end) == QLatin1String(StopText);
}

bool ProgramEntry::isSpecial(const QString& text)
{
    return isStop(text) || isTeaser(text) || isAnnouncements(text) || isShow(text);
}

bool ProgramEntry::isShownMessage(const QString& text)
{
    return text.endsWith(QLatin1String("     ."));
}
