/*
 * Decides what the Setup screen accepts, corrects or refuses, without changing the settings passed
 * in. The input functions take a box's text and return the text to show, with a message or value
 * where the box needs one. Save and Quit start with the same nickname check and get the first
 * problem's message; an empty string lets them go on. The closeness and brightness tests work on
 * the separate colour bytes of an RGB integer.
 */
#include "settings/setupchecks.h"

#include "settings/brightcolor.h"
#include "settings/settingsline.h"
#include "settings/settingsrules.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace SetupChecks {

namespace {

constexpr int MaxWheel = 999;
constexpr int MinWheel = 2;
constexpr int DeveloperWheel = 10;
constexpr int CloseRed = 120;
constexpr int CloseGreen = 90;
constexpr int CloseBlue = 120;
constexpr int SampleWhiteUpTo = 128;

int red(int rgb)
{
    return rgb & 0xFF;
}
int green(int rgb)
{
    // For example, 0x0080FF splits into red 255, green 128 and blue 0.
    return (rgb >> 8) & 0xFF;
}
int blue(int rgb)
{
    return (rgb >> 16) & 0xFF;
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

bool allTypeCaptionsBlank(const Settings& values, DatabaseId db)
{
    for (int i = 0; i < Settings::PerDatabase; ++i) {
        if (!blank(values.typeCaption(db, i)))
            return false;
    }
    return true;
}

// Save's and Quit's checks 1 and 2.
QString nicknameCheck(const Settings& values, DatabaseFilesInUse files)
{
    const bool blank1 = blank(values.nickname(DatabaseId::International));
    const bool blank2 = blank(values.nickname(DatabaseId::Israeli));
    // Both blank is refused whatever files exist. With one nickname given, the other may stay
    // blank as long as its database file is not in use.
    if (blank1 && blank2)
        return QStringLiteral("Please enter a Nickname for at least one of the databases");
    if (blank1 && files.database1)
        return QStringLiteral("Must have a nickname for Database 1\r\n\r\n"
                              "If you do not intend to use 'dance_data_int.txt' for your first database, then "
                              "remove it now.  (Otherwise, give it a reference name)");
    if (blank2 && files.database2)
        return QStringLiteral("Must have a nickname for Database 2\r\n\r\n"
                              "If you do not intend to use 'dance_data_isr.txt' for a second database, then "
                              "remove it now.  (Otherwise, give it a reference name)");
    return {};
}

} // namespace

QString illegalNameCharacterMessage(QChar c)
{
    return QStringLiteral("'") + c + QStringLiteral("' is an illegal character for Programmer name - ignored");
}

NameInput programmerNameInput(const QString& inserted)
{
    NameInput input;
    // Repeated characters are not merged: "A//B" gives "AB" and two messages.
    for (const QChar c : inserted) {
        if (SettingsRules::isIllegalInName(c))
            input.messages.append(illegalNameCharacterMessage(c));
        else
            input.accepted.append(c);
    }
    return input;
}

TeaserInput teaserInput(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {text, std::nullopt};
    const int seconds = std::clamp(SettingsLine::leadingInteger(text), MinTeaserSeconds, MaxTeaserSeconds);
    // Compared with the unrounded number, so "2.5" is rewritten to "2" while "07" stays as typed
    // with the value 7. Text without a number counts as 0 and becomes "1".
    const bool kept = SettingsLine::leadingNumber(text) == seconds;
    return {kept ? text : QString::number(seconds), seconds};
}

bool weeksTextAcceptable(const QString& text)
{
    if (text.size() > 2)
        return false;
    for (const QChar c : text) {
        // An explicit range, since QChar::isDigit() would also accept the digits of other scripts.
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

QString pauseText(const QString& text)
{
    const double seconds = SettingsLine::leadingNumber(text);
    // Compared unrounded: "50.4" becomes "50", while "12.5" and text without a number stay.
    if (seconds > MaxPauseSeconds)
        return QString::number(MaxPauseSeconds);
    if (seconds < 0)
        return QStringLiteral("0");
    return text;
}

MouseWheelInput mouseWheelInput(const QString& text)
{
    bool isNumber = false;
    // The whole text has to be a number here, so "12abc" is refused although leadingNumber() would
    // take 12 from it.
    const double value = QLocale::c().toDouble(text.trimmed(), &isNumber);
    if (!isNumber)
        return {text, QStringLiteral("Value not a number - please fix"), DeveloperWheel, false};
    // Tested before the clamp below, which would turn -5 into 2 and lose the switch.
    if (value < 0)
        return {text, QStringLiteral("Easter egg for developers to skip over mousewheel hook is in effect"),
                DeveloperWheel, true};
    // Rounded half to even, as the file's reader rounds it.
    const int amount = std::clamp(SettingsLine::leadingInteger(text), MinWheel, MaxWheel);
    return {QString::number(amount), QString(), amount, true};
}

bool tooCloseToBackground(int colour, int background)
{
    // All three differences must be small, so one distant channel is enough to stand out: 0x4B4B4B
    // on 0xC0C0C0 differs by 117 in each, and green alone makes it acceptable.
    return std::abs(red(colour) - red(background)) < CloseRed &&
           std::abs(green(colour) - green(background)) < CloseGreen &&
           std::abs(blue(colour) - blue(background)) < CloseBlue;
}

QString colourCheckMessage(const Settings& values, int background)
{
    QString lines;
    const std::array<std::pair<DatabaseId, int>, 2> databases{
        {{DatabaseId::International, 1}, {DatabaseId::Israeli, 2}}};
    for (const auto& [db, number] : databases) {
        // Blank captions are checked too, and then appear in the message as empty quotes.
        for (int i = 0; i < Settings::PerDatabase; ++i) {
            if (tooCloseToBackground(values.typeColour(db, i), background))
                lines += QStringLiteral("\"%1\" for database: %2\r\n").arg(values.typeCaption(db, i)).arg(number);
        }
    }
    if (lines.isEmpty())
        return {};
    return QStringLiteral("These color(s) are too close to background color: \r\n") + lines +
           QStringLiteral("   These settings will not be saved");
}

int captionTextColour(int background)
{
    return IsBrightColor(background) ? Black : White;
}

int sampleBoxTextColour(int background)
{
    // Rounded half to even, as the old runtime rounded.
    const double brightness = 0.299 * red(background) + 0.587 * green(background) + 0.114 * blue(background);
    // Grey 0x808080 has brightness 128 and gets white, 0x818181 has 129 and gets black. Rounding
    // also absorbs tiny floating-point errors in the weighted sum.
    return std::nearbyint(brightness) <= SampleWhiteUpTo ? White : Black;
}

QString saveCheck(const Settings& values, int background, DatabaseFilesInUse files)
{
    QString message = nicknameCheck(values, files);
    if (!message.isEmpty())
        return message;
    // A database whose file is not in use may have all its captions blank; the colour check below
    // makes no such exception.
    if (files.database1 && allTypeCaptionsBlank(values, DatabaseId::International))
        return QStringLiteral("For Database 1, put a name in at least one of the Type Captions");
    if (files.database2 && allTypeCaptionsBlank(values, DatabaseId::Israeli))
        return QStringLiteral("For Database 2, put a name in at least one of the Type Captions");
    return colourCheckMessage(values, background);
}

QString quitCheck(const Settings& values, DatabaseFilesInUse files)
{
    return nicknameCheck(values, files);
}

} // namespace SetupChecks
