#pragma once

#include <QString>
#include <QStringList>

// Which files the adding modes take as music, what a new dance is called, and
// the checks a drop of files on the main window passes before the import
// opens. The endings live here once: the file list's pattern, the recent
// list and the drop check all read them. Besides the endings the adding
// screen has always known, every format the engine plays (Ogg, Opus, FLAC)
// counts as music.
// Thread: any; pure functions of their arguments.
namespace DropCheck {

// The file list's pattern, ";"-separated ("*.mp2;*.mp3;...").
QString filePattern();
// The same as name filters for a directory listing.
QStringList nameFilters();
// True when a dropped item's name ends, in any letter case, in an ending a
// drop accepts.
bool droppable(const QString& name);
// True when a file of a directory belongs in the recent list.
bool recentListed(const QString& fileName);

// The DisplayName a music file proposes: the file name without its last four
// characters (".aiff" leaves a trailing "."), or without the whole extension
// for the formats whose ending is longer or shorter (".flac", ".opus").
QString displayNameOf(const QString& fileName);

// Where the files were dropped.
enum class Place { Selector, Program, Holder, Playlist };

// How full the lists are at the moment of the drop.
struct Room {
    int programRows = 0;     // occupied Program rows (0..29)
    int programOverflow = 0; // entries of the Program's hidden part (0..200)
    int playlistCount = 0;   // entries of the playlist being edited (0..300)
};

struct Outcome {
    QString message;      // the refusal to show; empty when the drop goes on
    QStringList accepted; // the droppable items, in the order dropped
    bool refused() const { return !message.isEmpty(); }
};

inline constexpr int MaxDropped = 200;
inline constexpr int PlaylistRows = 41;
inline constexpr int PlaylistCapacity = 300;

// The four checks in their order: some item must be droppable; at most 200
// items; a Program whose visible rows are all used needs room for every item
// in its hidden part, and so does a playlist whose visible rows are all used.
// `items` are file names or paths as dropped.
Outcome check(const QStringList& items, Place place, const Room& room);

} // namespace DropCheck
