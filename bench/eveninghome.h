#pragma once

#include <QString>
#include <QStringList>

// The program directory of a long evening on the largest database: 32,667
// generated dances written as the player writes its database, the first
// ones pointing at short generated tunes (a few seconds each, MP3 and Ogg
// Vorbis) in a music folder that several homes can share, and the Program
// and Holder a busy programmer has queued: a full set of Program rows with a
// long overflow, the dances with music at the top among a TEASER and a STOP,
// and a Holder near its capacity.
namespace EveningHome {

struct Music {
    QString folder;        // native path of the music folder
    QStringList files;     // file names in it
    QList<double> seconds; // each file's length
    QString error;         // empty when every file was written
};

// Writes `count` tunes into `folder` (made when missing).
Music makeMusic(const QString& folder, int count);

struct Home {
    QString directory;
    QStringList musicDances; // display names of the dances that have music, table order
    QStringList otherDances; // a spread of the other dances, table order
    QStringList program;     // the Program's entries in play order
    QStringList holder;      // the Holder's entries
    QString error;
};

// Writes the database of `dances` records into `directory` (made when
// missing), the first ones pointing at `music`, the settings file of a hall
// (a short pause and teaser, the display on), and the queue files the player
// restores the Program and the Holder from.
Home makeHome(const QString& directory, const Music& music, int dances);

} // namespace EveningHome
