/*
 * Sets up a small music collection in a program directory from a fixed table of dances. Each row
 * feeds two sides: its metre, tempo, mode and root go to DemoTune, which renders the tune, and its
 * other values go into a database record. The length in the record comes from the rendered
 * samples, so a tune has to be rendered before its record is built. Callers ask isNeeded first,
 * because create does not look for existing files before it writes.
 */
#include "app/demodata.h"

#include "app/demotune.h"
#include "database/dancetable.h"
#include "database/databasefiles.h"
#include "database/databaseline.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <iterator>

namespace {

using Mode = DemoTune::Mode;

// Rows are filled by position, so a field inserted or moved here changes what the values behind it
// mean in every row. A new field needs its value at the same place in each row.
struct DemoDance {
    // Serves as display name, as stem of the WAV file's name and as source of the tune's seed. It
    // has to be unique in the table, or a later row would overwrite the music of an earlier one,
    // and may only hold characters that a file name can have.
    const char* name; // UTF-8
    const char* country;
    // recordOf narrows this and the other int fields without a check. Year and volume go into 16
    // signed bits, the rest into 8 unsigned bits, so -1200 is fine as a volume but could not be
    // stored as a type.
    int type;
    int energy;
    int complexity;
    int year;
    const char* choreographer;
    const char* comment;
    const char* lastPlayed; // yyyy-mm-dd, nullptr for never
    const char* lastTaught;
    double speed;
    int volume;
    int style;
    int repertoire;
    int preferred;
    // The tune: metre as groups of eighths, length of an eighth, mode, root.
    const char* pulses;
    // Sets the tempo together with the metre: 0.17 with "2-2" gives a bar of 4 * 0.17 = 0.68 s.
    double eighthSeconds;
    Mode mode;
    double rootHz;
};

// Roots of the tunes (the melody sounds an octave higher).
constexpr double D3 = 146.83, E3 = 164.81, F3 = 174.61, G3 = 196.00, A3 = 220.00;

// clang-format off
constexpr DemoDance Dances[] = {
    {"Ajde Jano", "Serbia", 1, 1, 1, 0, "Traditional", "Slow-quick-quick, sing along in the second part",
     "2024-03-15", nullptr, 1.0, -1200, 1, 1, 0, "3-2-2", 0.21, Mode::HarmonicMinor, D3},
    {"Alunelul", "Romania", 1, 3, 1, 0, "Traditional", "start with the girls' line, stamps on 'pe loc'",
     "2024-05-10", "2023-10-02", 1.0, -1200, 1, 3, 1, "2-2", 0.17, Mode::Major, G3},
    {"Alunelul#01", "Romania", 1, 3, 2, 0, "Traditional", "Faster recording, for the end of the evening",
     nullptr, nullptr, 0.95, -1000, 1, 1, 0, "2-2", 0.15, Mode::Major, A3},
    {"Bavno Oro", "Macedonia", 1, 1, 2, 0, "Traditional", "Women's dance, arms in W position",
     "2023-11-18", nullptr, 1.0, -1200, 2, 1, 0, "3-2-2", 0.26, Mode::HarmonicMinor, E3},
    {"Çoban Oyunu", "Turkey", 6, 5, 2, 0, "Traditional",
     "Shepherd's dance, loose shoulders, shimmy on the long beat",
     "2024-02-03", "2024-01-20", 1.0, -1200, 3, 2, 0, "2-2-2-3", 0.14, Mode::Hijaz, D3},
    {"Cotton-Eyed Joe", "USA", 5, 3, 1, 1980, "Unknown", "Line version; couples, if any, polka in the chorus",
     "2024-04-27", nullptr, 1.02, -800, 4, 4, 0, "2-2", 0.16, Mode::Mixolydian, G3},
    {"Csárdás", "Hungary", 3, 5, 2, 0, "Traditional", "Slow part, then the friss; partners face each other",
     nullptr, nullptr, 1.0, -1200, 5, 0, 0, "2-2", 0.19, Mode::Minor, A3},
    {"Daichovo Horo", "Bulgaria", 1, 3, 2, 0, "Traditional", "9/8, don't rush the long fourth beat",
     "2024-05-10", "2024-05-10", 1.0, -1200, 1, 1, 1, "2-2-2-3", 0.13, Mode::Dorian, F3},
    {"Dashing White Sergeant", "Scotland", 4, 3, 2, 0, "Traditional",
     "Sets of three facing three round the room; reel of three, advance and retire",
     "2023-12-31", nullptr, 1.0, -1200, 6, 8, 0, "2-2", 0.16, Mode::Major, A3},
    {"Erev Ba", "Israel", 2, 2, 2, 1966, "Dani Ben-Ami", "Circle; the turn in part two goes to the right",
     "2024-03-02", nullptr, 1.0, -1200, 7, 16, 0, "2-2", 0.22, Mode::Minor, E3},
    {"Gerakina", "Greece", 1, 2, 1, 0, "Traditional", "Syrtos in 7/8, the leader may improvise",
     nullptr, nullptr, 1.0, -1200, 1, 1, 0, "3-2-2", 0.18, Mode::Minor, G3},
    {"Hasapiko", "Greece", 1, 2, 2, 0, "Traditional", "Hands on shoulders: the \"butcher's dance\"",
     "2024-01-13", nullptr, 1.0, -1200, 1, 1, 0, "2-2", 0.22, Mode::Hijaz, D3},
    {"Hava Nagila", "Israel", 2, 5, 1, 0, "Traditional", "Everybody joins, speeds up at the end",
     "2024-05-10", nullptr, 1.0, -1200, 7, 17, 1, "2-2", 0.18, Mode::Hijaz, E3},
    {"Hora Mare", "Romania", 2, 2, 1, 0, "Traditional", "Big circle: three steps and a kick, everyone in",
     "2024-05-10", nullptr, 1.0, -1200, 1, 1, 1, "3-3", 0.17, Mode::Minor, A3},
    {"Jessie's Hornpipe", "Scotland", 4, 3, 3, 1992, "M. Graham", "Reel time; pas de basque in bars 5-8",
     nullptr, nullptr, 1.0, -1200, 6, 8, 0, "2-2", 0.14, Mode::Major, G3},
    {"Jovano Jovanke", "Macedonia", 1, 1, 1, 0, "Traditional", "Slow song dance, lean into the long step",
     "2023-09-09", nullptr, 1.0, -1200, 2, 1, 0, "3-2-2", 0.24, Mode::HarmonicMinor, F3},
    {"Kalamatianós", "Greece", 1, 3, 1, 0, "Traditional",
     "The leader waves a handkerchief; 12 steps, slow-quick-quick",
     "2024-04-06", "2023-05-20", 1.0, -1200, 1, 1, 1, "3-2-2", 0.16, Mode::Major, A3},
    {"Lesnoto", "Macedonia", 1, 2, 0, 0, "Traditional", "Easy walking dance, good for beginners",
     "2024-05-10", nullptr, 1.0, -1200, 2, 1, 0, "3-2-2", 0.20, Mode::Dorian, G3},
    {"Ma Navu", "Israel", 2, 4, 2, 1967, "Ruti Kaplan", "Arms up on 'ma navu', slow sways",
     nullptr, nullptr, 1.0, -1200, 7, 16, 0, "2-2", 0.23, Mode::Minor, D3},
    {"Mayim Mayim", "Israel", 2, 3, 1, 1937, "Avner Tal", "Grapevine, run to the centre and clap",
     "2024-05-10", "2022-09-17", 1.0, -1200, 7, 17, 1, "2-2", 0.16, Mode::Minor, E3},
    {"Pajduško", "Macedonia", 1, 5, 2, 0, "Traditional", "5/8 limp: quick-slow, don't bounce",
     "2024-02-17", nullptr, 1.0, -1200, 2, 1, 0, "2-3", 0.15, Mode::Dorian, A3},
    {"Pravo Horo", "Bulgaria", 1, 2, 1, 0, "Traditional", "The first dance of every evening",
     "2024-05-10", nullptr, 1.0, -1200, 1, 1, 1, "2-2", 0.15, Mode::Minor, G3},
    {"Rachenitsa", "Bulgaria", 6, 3, 3, 0, "Traditional", "7/16, solo or in a line; keep it light",
     nullptr, nullptr, 1.0, -1200, 3, 2, 0, "2-2-3", 0.12, Mode::Major, A3},
    {"Sârba pe Loc", "Romania", 1, 3, 2, 0, "Traditional", "On the spot: fast, don't travel",
     "2024-03-30", nullptr, 1.0, -1200, 1, 3, 0, "2-2", 0.13, Mode::Minor, E3},
    {"Shalakho", "Armenia", 8, 5, 3, 0, "Traditional", "Men's solo in the original, here in a line",
     nullptr, nullptr, 0.97, -1200, 8, 32, 0, "3-3", 0.16, Mode::Hijaz, F3},
    {"Tamzara", "Armenia", 1, 4, 2, 0, "Traditional", "9/8 with the limp at the end, little fingers held",
     "2024-01-27", nullptr, 1.0, -1200, 8, 32, 0, "2-2-2-3", 0.17, Mode::Hijaz, D3},
    {"Tsámikos", "Greece", 8, 1, 2, 0, "Traditional", "Slow 3/4; the leader leaps, the line holds steady",
     nullptr, "2023-03-11", 1.0, -1200, 1, 1, 0, "2-2-2", 0.22, Mode::Minor, D3},
    {"Virginia Reel", "USA", 7, 0, 1, 0, "Traditional", "Longways set, call it for the beginners",
     "2023-07-04", nullptr, 1.0, -1200, 4, 4, 0, "2-2", 0.15, Mode::Major, G3},
};
// clang-format on

constexpr double MinSeconds = 20.0;

// Turns a date of the table into the form a record holds. Text that is not a yyyy-mm-dd date gives
// an invalid QDateTime, not the never date, so a typing error in a row is not the same as nullptr.
QDateTime dateOf(const char* text)
{
    if (text == nullptr)
        return DanceRecord::neverDate();
    // Midnight in UTC, so the stored moment does not depend on the time zone of the machine that
    // creates the demo.
    return QDateTime(QDate::fromString(QString::fromLatin1(text), Qt::ISODate), QTime(0, 0), Qt::UTC);
}

// FNV-1a: a seed per dance that does not depend on the table's order.
std::uint32_t seedOf(const char* name)
{
    // Unsigned 32-bit arithmetic wraps by definition, so the multiplication below may overflow and
    // still gives the same seed on every platform.
    std::uint32_t hash = 2166136261u;
    // The cast matters for names such as "Çoban Oyunu": their UTF-8 bytes lie above 127, and where
    // char is signed they would be sign-extended and change the hash.
    for (const char* p = name; *p != '\0'; ++p)
        hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    return hash;
}

// Copies a row into a record; seconds is the length of the rendered tune, which the table does not
// know. Table text is decoded as UTF-8, since names and countries may hold accented letters.
DanceRecord recordOf(const DemoDance& dance, double seconds)
{
    DanceRecord r;
    r.DisplayName = QString::fromUtf8(dance.name);
    // create takes the path of the WAV file from this field, so the record and the file on disk
    // cannot get different names.
    r.Filename = r.DisplayName + QStringLiteral(".wav");
    // The relative folder, not the full path create writes to, so the record holds nothing about
    // where the program directory lies.
    r.Folder = QString::fromLatin1(DemoData::MusicFolder);
    r.Speed = dance.speed;
    r.Volume = static_cast<std::int16_t>(dance.volume);
    // Rounded to hundredths of a second: 21.1837 becomes 21.18.
    r.Duration = std::round(seconds * 100.0) / 100.0;
    r.Country = QString::fromUtf8(dance.country);
    r.Complexity = static_cast<std::uint8_t>(dance.complexity);
    r.Type = static_cast<std::uint8_t>(dance.type);
    r.Energy = static_cast<std::uint8_t>(dance.energy);
    r.LastPlayed = dateOf(dance.lastPlayed);
    r.Choreographer = QString::fromUtf8(dance.choreographer);
    r.Year = static_cast<std::int16_t>(dance.year);
    r.Style = static_cast<std::uint8_t>(dance.style);
    r.LastTaught = dateOf(dance.lastTaught);
    r.Repertoire = static_cast<std::uint8_t>(dance.repertoire);
    r.Preferred = static_cast<std::uint8_t>(dance.preferred);
    r.Comment = QString::fromUtf8(dance.comment);
    return r;
}

// Always returns false, so that create can report and leave in one statement. A caller that passed
// no error string just gets the false.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

// One of the three files is enough to make this false. The music folder is not looked at, so tunes
// left behind by a create that failed before the database was written do not keep the demo from
// being set up again.
bool DemoData::isNeeded(const QString& programDir)
{
    const QDir dir(programDir);
    for (const QString& name :
         {DatabaseFiles::fileName(DatabaseId::International), DatabaseFiles::fileName(DatabaseId::Israeli),
          QString::fromLatin1(DatabaseFiles::SettingsName)}) {
        if (QFileInfo::exists(dir.filePath(name)))
            return false;
    }
    return true;
}

// Counts the rows of the table, not the records on disk, which may have changed since the demo was
// created.
int DemoData::danceCount()
{
    return static_cast<int>(std::size(Dances));
}

// Works in one pass over the table and stops at the first failure. Tunes written up to then stay
// on disk; a second call writes them again under the same names.
bool DemoData::create(const QString& programDir, QString* error)
{
    const QDir dir(programDir);
    const QString musicDir = dir.filePath(QString::fromLatin1(MusicFolder));
    // mkpath also succeeds when the folder is already there, so a repeated call gets past this
    // point.
    if (!QDir().mkpath(musicDir))
        return fail(error, QStringLiteral("Cannot create the folder %1").arg(musicDir));

    DanceTable table;
    table.reserve(danceCount());
    for (const DemoDance& dance : Dances) {
        DemoTune::Style style;
        style.pulses = QString::fromLatin1(dance.pulses);
        style.eighthSeconds = dance.eighthSeconds;
        style.mode = dance.mode;
        style.rootHz = dance.rootHz;
        // Seeded by name, so adding or reordering rows leaves the tunes of the other dances as
        // they are.
        style.seed = seedOf(dance.name);
        const std::vector<std::int16_t> samples = DemoTune::render(style, MinSeconds);
        // The real length: render fills whole bars and so usually runs past MinSeconds. Samples
        // are mono, so their number divided by the rate is the time.
        const double seconds = static_cast<double>(samples.size()) / DemoTune::SampleRate;

        DanceRecord record = recordOf(dance, seconds);
        const QString path = QDir(musicDir).filePath(record.Filename);
        QString reason;
        if (!TextFile::writeBytesAtomic(path, DemoTune::wavFile(samples), &reason))
            return fail(error, QStringLiteral("Cannot write %1: %2").arg(path, reason));
        // The record is moved from here, so its file name has to be read before this line.
        table.append(std::move(record));
    }
    // Sorted before the lines are formatted, so the order in the file comes from sortByName and
    // the table above may be kept in any order.
    table.sortByName();

    QStringList lines;
    lines.reserve(table.count());
    for (const DanceRecord& record : table.records())
        lines << DatabaseLine::format(record);
    const QString databasePath = dir.filePath(DatabaseFiles::fileName(DatabaseId::International));
    QString reason;
    // The database is one write of all lines, reached only after every tune has been stored.
    if (!TextFile::writeLinesAtomic(databasePath, lines, &reason))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(databasePath, reason));
    return true;
}
