/*
 * Lists, reads, writes and deletes tone presets, each a small text file named after its preset.
 * checkName() decides which names are allowed. remove() applies it itself, but read(), write() and
 * filePath() take the name as given, so typed text must be checked first, as
 * ToneControl::savePreset() does. list() sorts with lessThan(), and the buttons are filled in that
 * order.
 */
#include "playback/tonepreset.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace TonePreset {

namespace {

// Plain ranges are used because QChar's isLetter() would also accept accented and non-Latin
// letters. With dots and slashes excluded, a name that passes cannot lead into another directory.
bool allowedCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'~' || u == u' ' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool startsWithTilde(const QString& name)
{
    return name.startsWith(u'~');
}

} // namespace

NameCheck checkName(const QString& name)
{
    // Tested first, because a blank is an allowed character and a name of three blanks would
    // otherwise be Ok.
    if (name.trimmed().isEmpty())
        return NameCheck::Empty;
    if (name.size() > MaxNameLength || !std::all_of(name.cbegin(), name.cend(), allowedCharacter))
        return NameCheck::Invalid;
    return NameCheck::Ok;
}

QString nameMessage(NameCheck check)
{
    switch (check) {
    case NameCheck::Ok:
        return {};
    case NameCheck::Empty:
        return QStringLiteral("You must specify a preset name");
    case NameCheck::Invalid:
        return QStringLiteral("Invalid preset name");
    }
    return {};
}

bool lessThan(const QString& a, const QString& b)
{
    // "~zebra" comes before "Alpha"; if both names or neither start with a tilde, the comparison
    // below decides.
    if (startsWithTilde(a) != startsWithTilde(b))
        return startsWithTilde(a);
    // Puts "waltz" before "Zydeco", which a plain comparison would reverse, as capitals have lower
    // codes.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    // Names that differ only in case can both exist here: keep their order fixed.
    return a < b;
}

QStringList list(const QString& dir)
{
    const QString suffix = QString::fromLatin1(Suffix);
    QStringList names;
    for (const QString& file : QDir(dir).entryList(QDir::Files)) {
        // The match is case-sensitive, so "Hall.PST" is not listed, and a listed name plus Suffix
        // gives back the exact file name.
        if (!file.endsWith(suffix))
            continue;
        const QString name = file.chopped(suffix.size());
        // A blank name would give a blank button, which does nothing.
        if (!name.trimmed().isEmpty())
            names << name;
    }
    std::sort(names.begin(), names.end(), lessThan);
    return names;
}

QString filePath(const QString& dir, const QString& name)
{
    return QDir(dir).filePath(name + QString::fromLatin1(Suffix));
}

ReadResult read(const QString& dir, const QString& name)
{
    ReadResult result;
    const TextFile::ReadResult file = TextFile::readLines(filePath(dir, name));
    if (!file.ok) {
        result.problem = QStringLiteral("the file is missing or cannot be read");
        return result;
    }
    for (int i = 0; i < ValueCount; ++i) {
        if (i >= file.lines.size()) {
            result.problem = QStringLiteral("line %1 is missing").arg(i + 1);
            return result;
        }
        bool number = false;
        // Blanks around the number are accepted; an empty line or "10.5" leaves number false.
        const int value = file.lines[i].trimmed().toInt(&number);
        if (!number || value < MinValue || value > MaxValue) {
            result.problem =
                QStringLiteral("line %1 is not a whole number from %2 to %3").arg(i + 1).arg(MinValue).arg(MaxValue);
            return result;
        }
        result.values.push_back(value);
    }
    result.ok = true;
    return result;
}

bool write(const QString& dir, const QString& name, const std::array<int, ValueCount>& values, QString* error)
{
    QStringList lines;
    // One value per line in band order, which is the order read() relies on, as the lines carry no
    // band names.
    for (int value : values)
        lines << QString::number(value);
    return TextFile::writeLinesAtomic(filePath(dir, name), lines, error);
}

void remove(const QString& dir, const QString& name)
{
    if (checkName(name) != NameCheck::Ok)
        return;
    QFile::remove(filePath(dir, name));
}

} // namespace TonePreset
