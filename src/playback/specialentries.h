#pragma once

#include <QDate>
#include <QString>
#include <QVector>

class DanceTable;

// The kinds of Program entries the sequencer acts on, told by their text
// (exact and case-sensitive), and the Recently Taught list for the Holder.
namespace SpecialEntries {

inline const QString Stop = QStringLiteral("STOP");
inline const QString Teaser = QStringLiteral("TEASER");
inline const QString Announcements = QStringLiteral("ANNOUNCEMENTS");
inline const QString ShowPrefix = QStringLiteral("SHOW:");
inline const QString ShowAnnouncements = QStringLiteral("SHOW:ANNOUNCEMENTS");
// A SHOW message on the now-playing line ends in five spaces and a full stop.
inline const QString ShowMark = QStringLiteral("     .");
inline const QString BadFileMark = QStringLiteral("  ----Bad File");
inline const QString CdTrackPrefix = QStringLiteral("cd track ");

bool isShow(const QString& entry);
// STOP, ANNOUNCEMENTS or a SHOW: entry: play stops there.
bool isStopLike(const QString& entry);
// A stop-like entry or TEASER.
bool isSpecial(const QString& entry);
// A SHOW message as the now-playing line shows it.
bool isShownMessage(const QString& nowPlaying);
// The now-playing text of an entry: a SHOW: entry becomes its message and the mark.
QString nowPlayingText(const QString& entry);
// What the Program finish estimate counts as a dance row.
bool isDanceRow(const QString& entry);

// One dance for the Holder, as the "Recently Taught" button puts it there.
struct TaughtEntry {
    QString displayName;
    int type = 1;       // 1..8, for the row colour
    int complexity = 0; // for the colour when rows are coloured by complexity
    bool bold = false;  // taught in the most recent fifth of the period
};

struct RecentlyTaught {
    QVector<TaughtEntry> entries;
    bool holderFull = false; // "Sorry the Holder is full" is due; the entries before it stay
};

// The dances of the table, in table order, taught within `weeks` weeks before
// `today` whose Repertoire shares a bit with `repertoireMask` (0: no box
// ticked, every dance counts), limited by the room left in a Holder that
// already holds `holderCount` entries (228 at most).
RecentlyTaught recentlyTaught(const DanceTable& table, const QDate& today, int weeks, int repertoireMask,
                              int holderCount);

inline constexpr int HolderCapacity = 228;

} // namespace SpecialEntries
