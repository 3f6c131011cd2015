#pragma once

#include <QString>

// What an entry of the Program, the Holder, a playlist or the now-playing line
// is, told by its text alone and compared exactly and case-sensitively. Every
// list, the sequencer, the hall display and the database restore ask here, so
// they never disagree about a text. Pure functions; any thread.
namespace Entry {

enum class Kind {
    Empty,         // nothing, or blanks only: an unoccupied row
    Dance,         // any other text: a DisplayName, perhaps of no open database
    Stop,          // "STOP": play stops for teaching
    Teaser,        // "TEASER": a snippet of the next dance, then a pause
    Announcements, // "ANNOUNCEMENTS" (older files): treated like a SHOW: entry
    Show,          // "SHOW:" and a message for the hall display
    ShownMessage,  // a SHOW message as the now-playing line shows it: the message and ShowMark
    CdTrack,       // "cd track" and the track number
    BadFile,       // a name whose file could not be played, carrying BadFileMark
};

inline const QString Stop = QStringLiteral("STOP");
inline const QString Teaser = QStringLiteral("TEASER");
inline const QString Announcements = QStringLiteral("ANNOUNCEMENTS");
inline const QString ShowPrefix = QStringLiteral("SHOW:");
inline const QString ShowAnnouncements = QStringLiteral("SHOW:ANNOUNCEMENTS");
// Five blanks and a full stop after a SHOW message on the now-playing line.
inline const QString ShowMark = QStringLiteral("     .");
// A CD entry is this prefix and the track number counted from 1.
inline const QString CdTrackPrefix = QStringLiteral("cd track ");
// Appended to the now-playing line when a dance's file is missing or fails.
inline const QString BadFileMark = QStringLiteral("  ----Bad File");

Kind kindOf(const QString& text);

// STOP, TEASER, ANNOUNCEMENTS and SHOW: entries: never looked up in the
// database, exempt from the Program's name check.
bool isSpecial(Kind kind);
// STOP, ANNOUNCEMENTS and SHOW: entries: play stops when it reaches them.
bool stopsPlay(Kind kind);
// SHOW: and ANNOUNCEMENTS: a message for the hall display.
bool isMessage(Kind kind);
// A name to look up in the dance table: a dance, also one marked as a bad file.
bool namesDance(Kind kind);
// A dance or a CD track: what the player plays from the Program.
bool playsMusic(Kind kind);

inline bool isSpecial(const QString& text)
{
    return isSpecial(kindOf(text));
}
inline bool stopsPlay(const QString& text)
{
    return stopsPlay(kindOf(text));
}
// Kind::Empty, without classifying further.
bool isEmpty(const QString& text);

// The message of a SHOW: entry (the text after "SHOW:"); empty for any other text.
QString showMessage(const QString& entry);
// The text the now-playing line shows for an entry: a SHOW: entry becomes its
// message followed by ShowMark, any other entry stays as it is.
QString nowPlayingText(const QString& entry);

} // namespace Entry
