#pragma once

#include "settings/settings.h"

class Prompts;

// The rules applied to values read from the settings file, and the messages
// some of them show. They act on the values in memory only: the file keeps
// what it holds until a writer writes the current values.
namespace SettingsRules {

// Who reads the file decides which message text a rule shows.
enum class Reader {
    StartUp,           // the start-up read
    SetupScreenByUser, // the Setup screen, opened by the user
    Silent,            // no message (the Setup screen prepared at start-up, tools)
};

// Every rule below; messages go to `prompts` (OK boxes) in the order of the rules.
void apply(Settings& settings, Reader reader, Prompts& prompts);

// Display left or top beyond +-150000 becomes 0; a height below 8000 or a
// width below 10000 (either above 0) makes the size 8000 by 10000; a negative
// height or width becomes 0.
void applyDisplayRules(Settings& settings);
// At start-up an unset display size (0) becomes 11000 high and 15000 wide.
void applyStartUpDisplaySize(Settings& settings);
// 0 or 1 becomes 2, above 999 becomes 999, a positive amount is kept as its
// plain whole number; a negative amount stays as it is (no hook, amount 10).
// Returns true when the amount is negative.
bool applyMouseWheelRule(Settings& settings);
// A centre-panel fraction of 0 or less, or 1 or more, becomes 0.5.
void applyCentreFractionRule(Settings& settings);
// \ / | : < > * ? and the double quote: characters a programmer name may not
// hold; the Setup screen refuses them and the readers replace them.
bool isIllegalInName(QChar c);
// Replaces \ / | : < > * ? and double quotes in programmer names by "-";
// returns the names (as read) that held any.
QStringList replaceIllegalNameCharacters(Settings& settings);

// The message about a name that held illegal characters.
QString illegalNameMessage(const QString& nameAsRead, Reader reader);
QString mouseWheelMessage(Reader reader);

} // namespace SettingsRules
