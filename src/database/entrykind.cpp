#include "database/entrykind.h"

namespace Entry {

bool isEmpty(const QString& text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

Kind kindOf(const QString& text)
{
    if (isEmpty(text))
        return Kind::Empty;
    if (text == Stop)
        return Kind::Stop;
    if (text == Teaser)
        return Kind::Teaser;
    if (text == Announcements)
        return Kind::Announcements;
    // The shown form first: a row that takes it is removed at once, whatever
    // it began with.
    if (text.endsWith(ShowMark))
        return Kind::ShownMessage;
    if (text.startsWith(ShowPrefix))
        return Kind::Show;
    // The prefix without its blank: "cd track" alone already names a CD entry.
    if (text.startsWith(QStringView(CdTrackPrefix).trimmed()))
        return Kind::CdTrack;
    if (text.contains(QStringView(BadFileMark).trimmed()))
        return Kind::BadFile;
    return Kind::Dance;
}

bool isSpecial(Kind kind)
{
    return kind == Kind::Stop || kind == Kind::Teaser || kind == Kind::Announcements || kind == Kind::Show;
}

bool stopsPlay(Kind kind)
{
    return kind == Kind::Stop || kind == Kind::Announcements || kind == Kind::Show;
}

bool isMessage(Kind kind)
{
    return kind == Kind::Show || kind == Kind::Announcements;
}

bool namesDance(Kind kind)
{
    return kind == Kind::Dance || kind == Kind::BadFile;
}

bool playsMusic(Kind kind)
{
    return namesDance(kind) || kind == Kind::CdTrack;
}

QString showMessage(const QString& entry)
{
    return kindOf(entry) == Kind::Show ? entry.mid(ShowPrefix.size()) : QString();
}

QString nowPlayingText(const QString& entry)
{
    return kindOf(entry) == Kind::Show ? showMessage(entry) + ShowMark : entry;
}

} // namespace Entry
