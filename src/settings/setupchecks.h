#pragma once

#include "settings/settings.h"

#include <QString>
#include <QStringList>

#include <optional>

// The Setup screen's input rules and its Save / Quit checks, as pure
// functions: they take the screen's values and the facts about the disk as
// parameters, decide, and return the message to show (empty when there is
// none). Called on the UI thread by the Setup screen (SetupModel); they never
// touch a file. Colours are RGB integers with red in the low byte; a colour
// passed as "background" must already be resolved (never the negative system
// button colour, see SetupModel::resolved()). Times are whole seconds.
namespace SetupChecks {

inline constexpr int Black = 0x000000;
inline constexpr int White = 0xFFFFFF;

// --- Programmer names ---

struct NameInput {
    QString accepted;     // the text with every refused character left out
    QStringList messages; // one per refused character, in order of appearance
};
// Typed or pasted text for a programmer name box: \ / | : < > * ? and the
// double quote are refused, each with its message.
NameInput programmerNameInput(const QString& inserted);
QString illegalNameCharacterMessage(QChar c);

// --- Teaser times, weeks, pause, mouse wheel ---

inline constexpr int MaxTeaserSeconds = 50;
// A teaser timer of 0 s never fires and would leave the evening in a teaser.
inline constexpr int MinTeaserSeconds = 1;
struct TeaserInput {
    QString text;               // what the box shows after the rule
    std::optional<int> seconds; // the value for the teaser timers; none while the box is empty
};
// The box text after a change: above 50 becomes "50", a number below 1
// becomes "1"; an empty box stays empty while typing.
TeaserInput teaserInput(const QString& text);

// Whole number from 0 to 99 in at most 2 digits; empty is allowed while typing.
bool weeksTextAcceptable(const QString& text);

inline constexpr int MaxPauseSeconds = 50;
// The pause box text after a change: above 50 becomes "50", below 0 becomes
// "0"; any other text (empty while typing included) stays as typed.
QString pauseText(const QString& text);

struct MouseWheelInput {
    QString text;      // what the box shows (and the file stores) after the rule
    QString message;   // empty when there is nothing to say
    int amount = 10;   // the scroll amount that takes effect
    bool valid = true; // false: not a number, nothing takes effect
};
// "Mousewheel Scroll Amount": not a number is refused with a message; above
// 999 becomes 999; 0 or 1 becomes 2; a negative amount is the developers'
// switch (message, amount 10, the text kept so the switch is saved).
MouseWheelInput mouseWheelInput(const QString& text);

// --- Colours ---

// Too close for a caption on the background: red and blue within 119 of the
// background's, green within 89.
bool tooCloseToBackground(int colour, int background);
// The colour check of Save: empty when every type caption (all 16, Database
// 1's first) stands out from `background`; otherwise the message naming each
// caption that does not.
QString colourCheckMessage(const Settings& values, int background);
// Text on a coloured caption: black on a bright colour, white otherwise.
int captionTextColour(int background);
// The background sample box's text: white when the rounded brightness is at
// most 128, black otherwise.
int sampleBoxTextColour(int background);

// --- Save and Quit ---

// What Save needs to know about the database files: each exists and is not
// empty (dance_data_int.txt for Database 1, dance_data_isr.txt for Database 2).
struct DatabaseFilesInUse {
    bool database1 = false;
    bool database2 = false;
};
// Save's checks 1 to 4 in order; the first failing one's message, or empty
// when the values may be written.
QString saveCheck(const Settings& values, int background, DatabaseFilesInUse files);
// Quit Without Saving: the nickname checks (1 and 2 of Save) only.
QString quitCheck(const Settings& values, DatabaseFilesInUse files);

} // namespace SetupChecks
