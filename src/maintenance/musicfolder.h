#pragma once

#include <QString>
#include <QStringList>

// The music files of one directory as the adding screen lists them: the file
// list (the names the file pattern takes, in name order, letter case aside)
// and the recent list (the music files that can be opened, newest first by
// their file date and time). The group add walks the same file list.
//
// Reads the disk: never on the UI thread. Any thread.
namespace MusicFolder {
QStringList files(const QString& nativeDirectory);
QStringList recent(const QString& nativeDirectory);
} // namespace MusicFolder
