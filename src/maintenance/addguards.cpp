/*
 * Decides whether a dance about to be added is already there, and words the message for the user.
 * Each check stands alone and changes nothing; the refusals return an empty string when the name
 * may be used.
 */
#include "maintenance/addguards.h"

#include "database/dancetable.h"
#include "maintenance/danceindex.h"

namespace {

// The result points into `text`, which must outlive it. Leading spaces stay.
QStringView withoutTrailingSpaces(const QString& text)
{
    QStringView view(text);
    while (view.endsWith(QLatin1Char(' ')))
        view.chop(1);
    return view;
}

} // namespace

// Returns the index of the first match, or -1 when there is none or duplicates are allowed.
int danceWithSamePath(std::span<const DanceRecord> table, const QString& folder, const QString& fileName,
                      bool retainExactDuplicates)
{
    if (retainExactDuplicates)
        return -1;
    QString path;
    for (size_t i = 0; i < table.size(); ++i) {
        const DanceRecord& dance = table[i];
        // The file name is compared first, so path keys are built just for rows that share it; the
        // new file's key is made at the first such row and reused.
        if (dance.Filename.compare(fileName, Qt::CaseInsensitive) != 0)
            continue;
        if (path.isNull())
            path = DanceIndex::pathKey(folder, fileName);
        if (DanceIndex::pathKey(dance.Folder, dance.Filename) == path)
            return static_cast<int>(i);
    }
    return -1;
}

QString alreadyInDatabaseNotice(const DanceRecord& dance)
{
    const QString lineBreak = QStringLiteral("\r\n");
    return QStringLiteral("Music file:") + lineBreak + QStringLiteral("  ") + dance.Filename + lineBreak +
           QStringLiteral(" is already in database.") + lineBreak + QStringLiteral("Displayed as ") +
           dance.DisplayName + lineBreak +
           QStringLiteral("You can change the Display Name to add a 'synonym' for this dance,  OR  select a different "
                          "dance file to add");
}

QString taggedNameRefusal(const QString& name)
{
    const TagSplit split = splitTag(name);
    // splitTag gives an empty base only to a name that is a tag alone.
    const bool onlyATag = split.base.isEmpty() && !name.isEmpty();
    // An empty name passes, as it has neither a number nor a tag.
    if (split.number == 0 && !onlyATag)
        return QString();
    return QStringLiteral("You already added this dance.\nIf you want to change its parameters, please use Update "
                          "Dance screen or to make a 'synonym', change its Display Name here and press Add Dance");
}

QString lastNameRefusal(const QString& name, const QString& lastNameUsed)
{
    // Just the new name is trimmed, so "Hora  " matches a last name of "Hora". The comparison is
    // case-sensitive, and `lastNameUsed` must come without trailing spaces to match.
    if (lastNameUsed.isEmpty() || withoutTrailingSpaces(name) != lastNameUsed)
        return QString();
    return QStringLiteral("This dance, with this name, is already in database.  Select another dance or hit quit");
}
