#include "maintenance/duplicatetags.h"

#include "database/dancetable.h"
#include "maintenance/danceindex.h"

#include <QSet>

namespace {

constexpr int LargestTag = 99;

QString refusalEnding(TagCaller caller)
{
    switch (caller) {
    case TagCaller::Run:
        return QStringLiteral(".  This is a tiny bit excessive.  We will not be adding another.");
    case TagCaller::SingleAdd:
    case TagCaller::UpdateDance:
        break;
    }
    return QStringLiteral(".  This is a tiny bit excessive.  Modify the display name to avoid the duplication.");
}

// Every tagging step keeps the base of the first split and counts on from its
// number, so the names tried are `name`, base#n+1, base#n+2, ... up to the
// first one nobody carries. Counting (rather than splitting each new name
// again) also moves on from a name that is a tag alone: "#01" splits into an
// empty base and number 0 and would otherwise be tagged "#01" again.
template <typename Taken> TagOutcome tagUntilFree(const QString& name, TagCaller caller, const Taken& taken)
{
    if (!taken(name))
        return {name, QString()};
    const TagSplit split = splitTag(name);
    for (int number = split.number; number < LargestTag; ++number) {
        const QString next = withTag(split.base, number + 1);
        if (!taken(next))
            return {next, QString()};
    }
    return {name, QStringLiteral("You have ") + QString::number(LargestTag) + QStringLiteral(" duplicate tags for ") +
                      split.base + refusalEnding(caller)};
}

} // namespace

TagOutcome TagDuplicateName(const QString& name, std::span<const DanceRecord> range, int self, TagCaller caller)
{
    // One pass gathers the names that could be tried; the loop then asks a set.
    const QString base = splitTag(name).base;
    QSet<QString> nearby;
    for (size_t i = 0; i < range.size(); ++i) {
        if (static_cast<int>(i) == self)
            continue;
        const QString& other = range[i].DisplayName;
        if (other.startsWith(base))
            nearby.insert(other);
    }
    return tagUntilFree(name, caller, [&nearby](const QString& candidate) { return nearby.contains(candidate); });
}

TagOutcome TagDuplicateName(const QString& name, const DanceIndex& range, TagCaller caller)
{
    return tagUntilFree(name, caller, [&range](const QString& candidate) { return range.holdsName(candidate); });
}
