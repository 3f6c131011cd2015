#pragma once

#include "settings/settings.h"

#include <QString>
#include <QStringList>

// The layout of the settings file: which line holds which values, in which
// form. Pure functions on lines (without line ends); the files are read and
// written by SettingsFile and SettingsStartUpRead.
namespace SettingsFormat {

inline constexpr int LineCount = 52;
// Lines 37 to 52 (the country groups) may be missing: older files end after line 36.
inline constexpr int RequiredLines = 36;

enum class Mode {
    Strict,   // the first line that cannot be read ends the reading
    Tolerant, // a line or an item that cannot be read keeps its value; reading goes on
};

struct ParseResult {
    bool ok = false;    // Strict: lines 1 to 36 were read; Tolerant: always true
    int failedLine = 0; // the first line (1-based) that could not be read whole, 0 when none
    int linesRead = 0;  // lines of the file taken (at most 52)
    QString error;      // why `failedLine` failed
};

// Reads `lines` (the file's lines in order) into `settings`, overwriting the
// values the file holds. No value rule is applied here (see SettingsRules):
// a writer that keeps items "as read" needs them as they are.
// A line with items must hold exactly its number of items; a number item must
// be a plain number that fits in 32 bits; a yes/no item #TRUE#, #FALSE# or a
// plain number. Text items may be quoted or not.
ParseResult parse(const QStringList& lines, Settings& settings, Mode mode);

// The 52 lines of the file for `settings`, in normal form: text items quoted,
// as-read items as their tokens, yes/no items #TRUE# / #FALSE#.
QStringList format(const Settings& settings);

} // namespace SettingsFormat
