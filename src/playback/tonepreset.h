#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// Tone presets: "<name>.pst" files in the program directory, four lines (bass,
// midrange, treble, reverb), each a slider value 0..20 as a decimal integer,
// CR LF line ends. All functions run on the calling thread and touch the disk
// only within the call.
namespace TonePreset {

constexpr int ValueCount = 4;
// A slider value: 20 at the slider's left end, 0 at its right end.
constexpr int MinValue = 0;
constexpr int MaxValue = 20;
constexpr int MaxNameLength = 12;
constexpr const char* Suffix = ".pst";

enum class NameCheck { Ok, Empty, Invalid };

// 1..12 characters from "~", blank, 0-9, A-Z, a-z. A name of blanks only counts
// as empty: it would make a blank preset button that cannot be pressed.
NameCheck checkName(const QString& name);
// The message for a name that is not Ok ("You must specify a preset name",
// "Invalid preset name"); empty for Ok.
QString nameMessage(NameCheck check);

// The order presets are offered in: case-insensitive, a leading "~" before
// everything else (so a user can force a preset to the first button).
bool lessThan(const QString& a, const QString& b);

// Names (without ".pst") of the preset files in `dir`, in offering order.
QStringList list(const QString& dir);

QString filePath(const QString& dir, const QString& name);

struct ReadResult {
    // The values read before the first problem: all four when ok.
    std::vector<int> values;
    bool ok = false;
    QString problem; // why the file could not be read, for the user
};
// Reads the first four lines. Each must be a whole number 0..20; more lines are
// ignored.
ReadResult read(const QString& dir, const QString& name);

// Writes (replaces) the preset atomically: an interrupted save leaves the old
// file or the new one.
bool write(const QString& dir, const QString& name, const std::array<int, ValueCount>& values,
           QString* error = nullptr);

// Deletes the preset file. Only a valid name is acted on, so the name box can
// never reach a file outside the program directory. Failure is not reported.
void remove(const QString& dir, const QString& name);

} // namespace TonePreset
