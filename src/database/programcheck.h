#pragma once

#include <QString>

// True for the Program's special entries, which name no dance: "STOP",
// "TEASER", "ANNOUNCEMENTS", "SHOW:..." messages and "cd track ..." entries.
inline bool isSpecialEntryText(const QString& text)
{
    return text == QLatin1String("STOP") || text == QLatin1String("TEASER") || text == QLatin1String("ANNOUNCEMENTS") ||
           text.startsWith(QLatin1String("SHOW:")) || text.startsWith(QLatin1String("cd track"));
}

// The view of the Program that a database restore needs: rows that name a
// dance no longer in the table are removed (rows below move up and the
// Program refills from its overflow).
class ProgramRows {
public:
    virtual ~ProgramRows() = default;
    virtual int rowCount() const = 0;
    virtual QString rowText(int row) const = 0;
    virtual void removeRow(int row) = 0;
};
