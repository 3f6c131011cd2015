/*
 * Works out how a Selector row is drawn: fromSettings gathers one database's colour setup, and
 * of() combines it with a record, taking the colour from colourOf.
 */
#include "selector/rowlook.h"

#include "database/dancerecord.h"
#include "settings/settings.h"

RowLook::Colours RowLook::Colours::fromSettings(const Settings& settings, DatabaseId db)
{
    Colours colours;
    // typeColours has 8 places and is indexed unchecked, so PerDatabase must not be larger.
    for (int i = 0; i < Settings::PerDatabase; ++i)
        colours.typeColours[static_cast<std::size_t>(i)] = settings.typeColour(db, i);
    colours.byDifficulty = settings.coloursByDifficulty(db);
    colours.duplicateWarning = settings.duplicateWarning(db);
    return colours;
}

int RowLook::colourOf(const DanceRecord& dance, const Colours& colours)
{
    // Each case returns, so the type colours are not consulted in this mode, not even for an
    // unknown complexity.
    if (colours.byDifficulty) {
        switch (dance.Complexity) {
        case 1:
            return Green;
        case 2:
            return Yellow;
        case 3:
            return Red;
        default:
            return White;
        }
    }
    // Types count from 1: type 3 reads index 2, while 0 and 9 fall through to white.
    if (dance.Type >= 1 && static_cast<std::size_t>(dance.Type) <= colours.typeColours.size())
        return colours.typeColours[static_cast<std::size_t>(dance.Type - 1)];
    return White;
}

RowLook RowLook::of(const DanceRecord* dance, const Colours& colours)
{
    RowLook look;
    if (!dance)
        return look;
    look.blank = false;
    look.text = dance->DisplayName;
    look.colour = colourOf(*dance, colours);
    look.bold = dance->Preferred == 1;
    look.struck = dance->CrossedOut && colours.duplicateWarning;
    look.video = !dance->VideoFile.isEmpty();
    return look;
}
