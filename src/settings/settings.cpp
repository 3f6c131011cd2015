/*
 * Gives access by database to arrays laid out in the settings file's order, supplies the starting
 * values and turns some stored texts into usable numbers. An accessor maps the database to half 0
 * or 1 through firstHalf1() or firstHalf2(); in the 16-entry groups it then adds the item's index
 * to eight times that half. The colour scheme works differently: both databases share one integer,
 * with a bit for each.
 */
#include "settings/settings.h"

#include "settings/settingsline.h"

#include <algorithm>

namespace {

// Index of a database's half in the groups that keep Database 1 first, and in
// those that keep Database 2 first.
int firstHalf1(DatabaseId db)
{
    return db == DatabaseId::International ? 0 : 1;
}
// A getter and its setter must use the same one of these two helpers, or one database would read
// what was stored for the other.
int firstHalf2(DatabaseId db)
{
    return db == DatabaseId::International ? 1 : 0;
}

// Without this check an index of 8 in the first half would silently reach the other database's
// first item, and in the second half it would run past the array.
bool validIndex(int i)
{
    return i >= 0 && i < Settings::PerDatabase;
}

} // namespace

Settings Settings::setupInitialValues()
{
    // Members not set below keep their empty values, among them the folders, the year ranges, the
    // duplicate warnings and the country groups.
    Settings s;
    s.programmerNames[0] = QStringLiteral("Guest");
    s.setNickname(DatabaseId::International, QStringLiteral("Database 1"));
    s.setNickname(DatabaseId::Israeli, QStringLiteral("Database 2"));
    // The colours of the eight type captions, the same for both databases.
    static constexpr std::array<int, PerDatabase> TypeColours{rgb(255, 0, 0),   rgb(255, 128, 0),   rgb(255, 255, 0),
                                                              rgb(0, 255, 0),   rgb(103, 125, 250), rgb(183, 41, 243),
                                                              rgb(117, 90, 28), rgb(255, 128, 128)};
    for (DatabaseId db : {DatabaseId::International, DatabaseId::Israeli}) {
        // Indexes count from 0 but the captions shown count from 1, so index 0 becomes "Caption 1"
        // and "Style 1".
        for (int i = 0; i < PerDatabase; ++i) {
            s.setTypeCaption(db, i, QStringLiteral("Caption %1").arg(i + 1));
            s.setTypeColour(db, i, TypeColours[static_cast<std::size_t>(i)]);
            s.setStyleCaption(db, i, QStringLiteral("Style %1").arg(i + 1));
            s.setRepertoireCaption(db, i, QStringLiteral("Unused"));
        }
        s.setShowCountry(db, true);
        s.setPauseText(db, QStringLiteral("5"));
    }
    s.versionMark = QString::fromLatin1(VersionMark);
    s.cdDrive = QStringLiteral("e:");
    s.teaserPlaySeconds = 10;
    s.teaserHoldOffSeconds = 10;
    s.rememberedRepertoire = -1;
    s.recentlyTaughtWeeks = 6;
    s.dragIcon = 1;
    s.displayFlags = 0;           // the display shows countries
    s.displayScreenSaver = false; // on the 2nd monitor, not a screen saver
    s.panelBackground = SystemButtonColour;
    s.mouseWheelText = QStringLiteral("10");
    s.displayCentreFraction = 0.5;
    // The as-read items hold their quotes as part of the value, so they must be made by
    // textToken() and not assigned as bare text.
    s.line36Item2 = textToken(QStringLiteral("0"));
    s.line36FutureUse.fill(textToken(QStringLiteral("Future_use")));
    return s;
}

// Changing a value in setupInitialValues() changes the recovery's value too; the two need separate
// code once they are to differ.
Settings Settings::builtInValues()
{
    // The recovery's own values (teaser times 10 and 10, repertoire not
    // remembered, drag icon 1, countries on the display and for the playing
    // dance, pauses 5 and 5, CD drive e:, the system's button colour behind
    // the panels) coincide with the Setup screen's initial values.
    return setupInitialValues();
}

QString Settings::nickname(DatabaseId db) const
{
    return nicknames[static_cast<std::size_t>(firstHalf2(db))];
}

void Settings::setNickname(DatabaseId db, const QString& name)
{
    nicknames[static_cast<std::size_t>(firstHalf2(db))] = name;
}

QString Settings::typeCaption(DatabaseId db, int i) const
{
    // Database 2 comes first here: index 2 is element 10 for International and element 2 for
    // Israeli.
    return validIndex(i) ? typeCaptions[static_cast<std::size_t>(firstHalf2(db) * PerDatabase + i)] : QString();
}

void Settings::setTypeCaption(DatabaseId db, int i, const QString& caption)
{
    if (validIndex(i))
        typeCaptions[static_cast<std::size_t>(firstHalf2(db) * PerDatabase + i)] = caption;
}

int Settings::typeColour(DatabaseId db, int i) const
{
    return validIndex(i) ? typeColours[static_cast<std::size_t>(firstHalf2(db) * PerDatabase + i)] : 0;
}

void Settings::setTypeColour(DatabaseId db, int i, int colour)
{
    if (validIndex(i))
        typeColours[static_cast<std::size_t>(firstHalf2(db) * PerDatabase + i)] = colour;
}

QString Settings::styleCaption(DatabaseId db, int i) const
{
    // The opposite order to the type captions: index 2 is element 2 for International and element
    // 10 for Israeli.
    return validIndex(i) ? styleCaptions[static_cast<std::size_t>(firstHalf1(db) * PerDatabase + i)] : QString();
}

void Settings::setStyleCaption(DatabaseId db, int i, const QString& caption)
{
    if (validIndex(i))
        styleCaptions[static_cast<std::size_t>(firstHalf1(db) * PerDatabase + i)] = caption;
}

QString Settings::repertoireCaption(DatabaseId db, int i) const
{
    return validIndex(i) ? repertoireCaptions[static_cast<std::size_t>(firstHalf1(db) * PerDatabase + i)] : QString();
}

void Settings::setRepertoireCaption(DatabaseId db, int i, const QString& caption)
{
    if (validIndex(i))
        repertoireCaptions[static_cast<std::size_t>(firstHalf1(db) * PerDatabase + i)] = caption;
}

bool Settings::showCountry(DatabaseId db) const
{
    return showCountryItems[static_cast<std::size_t>(firstHalf2(db))];
}

void Settings::setShowCountry(DatabaseId db, bool on)
{
    showCountryItems[static_cast<std::size_t>(firstHalf2(db))] = on;
}

QString Settings::pauseText(DatabaseId db) const
{
    return pauses[static_cast<std::size_t>(firstHalf1(db))];
}

void Settings::setPauseText(DatabaseId db, const QString& seconds)
{
    pauses[static_cast<std::size_t>(firstHalf1(db))] = seconds;
}

int Settings::pauseSeconds(DatabaseId db) const
{
    // The text itself is kept as entered; a negative number counts as no pause only when read
    // here.
    return std::max(0, SettingsLine::leadingInteger(pauseText(db)));
}

bool Settings::duplicateWarning(DatabaseId db) const
{
    return duplicateWarningItems[static_cast<std::size_t>(firstHalf1(db))];
}

void Settings::setDuplicateWarning(DatabaseId db, bool on)
{
    duplicateWarningItems[static_cast<std::size_t>(firstHalf1(db))] = on;
}

int Settings::yearMin(DatabaseId db) const
{
    return yearMinItems[static_cast<std::size_t>(firstHalf1(db))];
}

int Settings::yearMax(DatabaseId db) const
{
    return yearMaxItems[static_cast<std::size_t>(firstHalf1(db))];
}

void Settings::setYearRange(DatabaseId db, int minimum, int maximum)
{
    // Both ends go into the same half, so the other database's range is untouched.
    yearMinItems[static_cast<std::size_t>(firstHalf1(db))] = minimum;
    yearMaxItems[static_cast<std::size_t>(firstHalf1(db))] = maximum;
}

QString Settings::logFolder(DatabaseId db) const
{
    return logFolders[static_cast<std::size_t>(firstHalf2(db))];
}

void Settings::setLogFolder(DatabaseId db, const QString& folder)
{
    logFolders[static_cast<std::size_t>(firstHalf2(db))] = folder;
}

QString Settings::addFolder(DatabaseId db) const
{
    return addMusicFolders[static_cast<std::size_t>(firstHalf1(db))];
}

void Settings::setAddFolder(DatabaseId db, const QString& folder)
{
    addMusicFolders[static_cast<std::size_t>(firstHalf1(db))] = folder;
}

// The scheme's two bits: bit 1 for Database 1, bit 0 for Database 2
// (0 both by type, 1 Database 2 by difficulty, 2 Database 1, 3 both).
bool Settings::coloursByDifficulty(DatabaseId db) const
{
    const int bit = db == DatabaseId::International ? 2 : 1;
    return (colourScheme & bit) != 0;
}

void Settings::setColoursByDifficulty(DatabaseId db, bool byDifficulty)
{
    const int bit = db == DatabaseId::International ? 2 : 1;
    // Only this database's bit changes: from scheme 3, switching International off leaves 1, so
    // Israeli still goes by difficulty.
    colourScheme = byDifficulty ? (colourScheme | bit) : (colourScheme & ~bit);
}

int Settings::mouseWheelAmount() const
{
    // The negative case must be settled before the clamp, which would turn it into 2 instead of
    // 10. Other amounts are limited: 1 becomes 2, and 5000 becomes 999.
    if (!mouseWheelHook())
        return 10;
    return std::clamp(SettingsLine::leadingInteger(mouseWheelText), 2, 999);
}

bool Settings::mouseWheelHook() const
{
    return SettingsLine::leadingNumber(mouseWheelText) >= 0;
}

QStringList Settings::usedCountryGroups() const
{
    // Unused slots are skipped, so a position in this list need not be the group's index in
    // countryGroups.
    QStringList used;
    for (const QString& group : countryGroups) {
        if (!group.isEmpty())
            used.append(group);
    }
    return used;
}

QStringList Settings::programmers() const
{
    // Empty names stay in, so a position in the list is also the slot number in programmerNames.
    return QStringList(programmerNames.begin(), programmerNames.end());
}

QString Settings::tokenText(const QString& token)
{
    const auto items = SettingsLine::split(token);
    // A token that cannot be split, or that holds more or fewer than one item, is returned
    // unchanged with any quotes it has.
    return items && items->size() == 1 ? items->front().text : token;
}

QString Settings::textToken(const QString& text)
{
    return SettingsLine::quoted(text);
}
