#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A renamed dance keeps its place in every programmer's favorites: each file
// "favorites/*.txt" of the program directory has its lines naming the old
// name rewritten to the new one. A file that holds no such line is not
// touched; one that does is replaced atomically (a crash leaves the old list
// or the new one, never a torn or missing file).
//
// Reads and writes files: run it on a worker thread. Any thread; touches
// nothing but the files.
namespace FavoritesRename {

// Writes the lines of a favorites file; false when the file could not be replaced.
using Writer = std::function<bool(const QString& path, const QStringList& lines)>;

// "Note: Couldn't write <file> (Favorites file) while trying to update ..."
QString failureMessage(const QString& fileName);

// Rewrites the favorites files of `programDir` whose lines read `from` (trailing
// blanks aside, as the lists are read) so that they read `to`. Every file is
// tried; the message for the first file that could not be rewritten is
// returned, empty when there was none. `writer` defaults to the atomic write
// of the program's text files.
QString run(const QString& programDir, const QString& from, const QString& to, const Writer& writer = {});

} // namespace FavoritesRename
