#pragma once

#include "database/databasefiles.h"

#include <QDateTime>
#include <QString>

#include <array>

struct DanceRecord;
struct Settings;

// The texts that describe a dance to the programmer: the info window that a
// right press on a Selector row box opens, and the words the hover line uses.
namespace InfoText {

// The option captions the info text names a dance's Type, Style and
// Repertoire by: those of the open database, 1..8 at index 0..7.
struct Captions {
    std::array<QString, 8> types;
    std::array<QString, 8> styles;
    std::array<QString, 8> repertoires; // repertoire bit i at index i
    static Captions fromSettings(const Settings& settings, DatabaseId db);
};

// The info window's text: one line per field the dance has (Dance, From,
// Length, Last Played always; the others only when set), each a caption, one
// or two tabs and the value, joined by CR LF.
QString build(const DanceRecord& dance, const Captions& captions);
// The info window's point size: 12, or 10 for a text longer than 500 characters.
int pointSize(const QString& text);

// A length as m:ss of the duration rounded to whole seconds (185.4 s gives
// 3:05); "<Unknown>" when the rounded duration is negative (-1: not measured)
// or not a number.
QString lengthText(double durationSeconds);
// A date as month/day/year without leading zeros (1/1/1900); an invalid date
// is the never date 1/1/1900.
QString shortDate(const QDateTime& date);
// True for an invalid date or 1 January 1900: never played, never taught.
bool isNever(const QDateTime& date);
// "Slow", "Medium", "Fast", "Medium - Slow", "Medium - Fast" for 1..5; else empty.
QString energyText(int energy);
// "Easy", "Medium", "Difficult" for 1..3; else empty.
QString complexityText(int complexity);

} // namespace InfoText
