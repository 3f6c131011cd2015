#pragma once

#include <QString>

// A renamed dance takes its tab stops along: its file "tabs/<name>.txt" in the
// program directory is renamed to the new name. An existing tabs file of the
// new name (another dance's stops) is never overwritten; the old file then
// keeps its name and the failure message is returned.
//
// Touches files: run it on a worker thread. Any thread.
namespace TabsRename {

// "Permission problem writing tabs file with new name: (<name>)"
QString failureMessage(const QString& newName);

// The tabs file of a dance named `name` in `programDir`.
QString path(const QString& programDir, const QString& name);

// Renames the tabs file of `from` to that of `to`. Empty when done or when
// `from` has no tabs file; the failure message otherwise.
QString run(const QString& programDir, const QString& from, const QString& to);

} // namespace TabsRename
