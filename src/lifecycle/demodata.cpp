/*
 * Builds a playable demo from a fixed table of dances: each entry is rendered to a tune, encoded
 * into the music folder and turned into a database record. setUpIfNeeded() is the way in at a
 * first start; it asks isNeeded(), runs create() and then has the settings written. Inside
 * create() several threads share out the tunes through an atomic counter, and only after they have
 * joined does one thread build, sort and write the table. The file name and the length in a record
 * have to agree with the file made for it, so both sides draw on the same profile and on the
 * measured length.
 */
#include "lifecycle/demodata.h"

#include "audio/audiofileencoder.h"
#include "database/dancetable.h"
#include "database/databasefiles.h"
#include "database/databaseline.h"
#include "lifecycle/demosettings.h"
#include "lifecycle/demotune.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Mode = DemoTune::Mode;

// How a tune is stored: the formats a collection of dance music really holds.
// The cheap stereo FLACs and a few stereo MP3s and Oggs at CD rate; the rest
// as mono at half the rate, which keeps the lossy encoders' share of the
// set-up time small.
enum class Encoding { Mp3, Mp3Vbr, Mp3Stereo, Ogg, OggStereo, Flac };

// The suffix goes into the file name, the rate and channels into both the rendering and the
// encoding. An mp3Bitrate of 0 means that none is set, and the Ogg and FLAC profiles fill the two
// MP3 fields with Cbr and 0.
struct EncodingProfile {
    const char* suffix;
    int sampleRate;
    int channels;
    AudioFileEncoder::Mp3Mode mp3Mode;
    int mp3Bitrate;
};

// Both makeTune() and recordOf() take the suffix from here, which keeps the file on disk and the
// Filename in the database the same.
EncodingProfile profileOf(Encoding encoding)
{
    using Mp3Mode = AudioFileEncoder::Mp3Mode;
    switch (encoding) {
    case Encoding::Mp3:
        return {".mp3", 22050, 1, Mp3Mode::Cbr, 64000};
    case Encoding::Mp3Vbr:
        return {".mp3", 22050, 1, Mp3Mode::Vbr, 0};
    case Encoding::Mp3Stereo:
        return {".mp3", 44100, 2, Mp3Mode::Cbr, 160000};
    case Encoding::Ogg:
        return {".ogg", 22050, 1, Mp3Mode::Cbr, 0};
    case Encoding::OggStereo:
        return {".ogg", 44100, 2, Mp3Mode::Cbr, 0};
    case Encoding::Flac:
        return {".flac", 44100, 2, Mp3Mode::Cbr, 0};
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler can
    // still warn when a new Encoding is given no case.
    return {".flac", 44100, 2, Mp3Mode::Cbr, 0};
}

// One row of the table, in plain literals so that the whole table can be constexpr. recordOf()
// narrows the numbers to 8 or 16 bits without a check, so a new row must keep within those ranges.
struct DemoDance {
    const char* name; // UTF-8
    const char* country;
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
    // Together with the pulses this fixes the tempo: "3-2-2" at 0.21 s is seven eighths, so a bar
    // lasts 1.47 s.
    double eighthSeconds;
    Mode mode;
    double rootHz;
    // Length of the recording (seconds, at least) and how it is stored.
    int seconds;
    // Also decides the file's suffix, so changing it for a dance changes the Filename in its
    // record.
    Encoding encoding;
};

// Roots of the tunes (the melody sounds an octave higher).
constexpr double D3 = 146.83, E3 = 164.81, F3 = 174.61, G3 = 196.00, A3 = 220.00;

// clang-format off
constexpr DemoDance Dances[] = {
    {"Ajde Jano", "Serbia", 1, 1, 1, 0, "Traditional", "Slow-quick-quick, sing along in the second part",
     "2024-03-15", nullptr, 1.0, -1200, 1, 1, 0, "3-2-2", 0.21, Mode::HarmonicMinor, D3, 62, Encoding::Mp3},
    {"Alunelul", "Romania", 1, 3, 1, 0, "Traditional", "start with the girls' line, stamps on 'pe loc'",
     "2024-05-10", "2023-10-02", 1.0, -1200, 1, 3, 1, "2-2", 0.17, Mode::Major, G3, 38, Encoding::Ogg},
    {"Alunelul#01", "Romania", 1, 3, 2, 0, "Traditional", "Faster recording, for the end of the evening",
     nullptr, nullptr, 0.95, -1000, 1, 1, 0, "2-2", 0.15, Mode::Major, A3, 31, Encoding::Flac},
    {"Bavno Oro", "Macedonia", 1, 1, 2, 0, "Traditional", "Women's dance, arms in W position",
     "2023-11-18", nullptr, 1.0, -1200, 2, 1, 0, "3-2-2", 0.26, Mode::HarmonicMinor, E3, 84, Encoding::Mp3Vbr},
    {"Çoban Oyunu", "Turkey", 6, 5, 2, 0, "Traditional",
     "Shepherd's dance, loose shoulders, shimmy on the long beat",
     "2024-02-03", "2024-01-20", 1.0, -1200, 3, 2, 0, "2-2-2-3", 0.14, Mode::Hijaz, D3, 34, Encoding::OggStereo},
    {"Cotton-Eyed Joe", "USA", 5, 3, 1, 1980, "Unknown", "Line version; couples, if any, polka in the chorus",
     "2024-04-27", nullptr, 1.02, -800, 4, 4, 0, "2-2", 0.16, Mode::Mixolydian, G3, 32, Encoding::Mp3Stereo},
    {"Csárdás", "Hungary", 3, 5, 2, 0, "Traditional", "Slow part, then the friss; partners face each other",
     nullptr, nullptr, 1.0, -1200, 5, 0, 0, "2-2", 0.19, Mode::Minor, A3, 88, Encoding::Flac},
    {"Daichovo Horo", "Bulgaria", 1, 3, 2, 0, "Traditional", "9/8, don't rush the long fourth beat",
     "2024-05-10", "2024-05-10", 1.0, -1200, 1, 1, 1, "2-2-2-3", 0.13, Mode::Dorian, F3, 52, Encoding::Ogg},
    {"Dashing White Sergeant", "Scotland", 4, 3, 2, 0, "Traditional",
     "Sets of three facing three round the room; reel of three, advance and retire",
     "2023-12-31", nullptr, 1.0, -1200, 6, 8, 0, "2-2", 0.16, Mode::Major, A3, 76, Encoding::Mp3},
    {"Erev Ba", "Israel", 2, 2, 2, 1966, "Dani Ben-Ami", "Circle; the turn in part two goes to the right",
     "2024-03-02", nullptr, 1.0, -1200, 7, 16, 0, "2-2", 0.22, Mode::Minor, E3, 58, Encoding::Flac},
    {"Gerakina", "Greece", 1, 2, 1, 0, "Traditional", "Syrtos in 7/8, the leader may improvise",
     nullptr, nullptr, 1.0, -1200, 1, 1, 0, "3-2-2", 0.18, Mode::Minor, G3, 44, Encoding::Mp3Vbr},
    {"Hasapiko", "Greece", 1, 2, 2, 0, "Traditional", "Hands on shoulders: the \"butcher's dance\"",
     "2024-01-13", nullptr, 1.0, -1200, 1, 1, 0, "2-2", 0.22, Mode::Hijaz, D3, 69, Encoding::Ogg},
    {"Hava Nagila", "Israel", 2, 5, 1, 0, "Traditional", "Everybody joins, speeds up at the end",
     "2024-05-10", nullptr, 1.0, -1200, 7, 17, 1, "2-2", 0.18, Mode::Hijaz, E3, 41, Encoding::Flac},
    {"Hora Mare", "Romania", 2, 2, 1, 0, "Traditional", "Big circle: three steps and a kick, everyone in",
     "2024-05-10", nullptr, 1.0, -1200, 1, 1, 1, "3-3", 0.17, Mode::Minor, A3, 35, Encoding::Mp3},
    {"Jessie's Hornpipe", "Scotland", 4, 3, 3, 1992, "M. Graham", "Reel time; pas de basque in bars 5-8",
     nullptr, nullptr, 1.0, -1200, 6, 8, 0, "2-2", 0.14, Mode::Major, G3, 64, Encoding::Ogg},
    {"Jovano Jovanke", "Macedonia", 1, 1, 1, 0, "Traditional", "Slow song dance, lean into the long step",
     "2023-09-09", nullptr, 1.0, -1200, 2, 1, 0, "3-2-2", 0.24, Mode::HarmonicMinor, F3, 80, Encoding::Flac},
    {"Kalamatianós", "Greece", 1, 3, 1, 0, "Traditional",
     "The leader waves a handkerchief; 12 steps, slow-quick-quick",
     "2024-04-06", "2023-05-20", 1.0, -1200, 1, 1, 1, "3-2-2", 0.16, Mode::Major, A3, 36, Encoding::Mp3Stereo},
    {"Lesnoto", "Macedonia", 1, 2, 0, 0, "Traditional", "Easy walking dance, good for beginners",
     "2024-05-10", nullptr, 1.0, -1200, 2, 1, 0, "3-2-2", 0.20, Mode::Dorian, G3, 33, Encoding::Ogg},
    {"Ma Navu", "Israel", 2, 4, 2, 1967, "Ruti Kaplan", "Arms up on 'ma navu', slow sways",
     nullptr, nullptr, 1.0, -1200, 7, 16, 0, "2-2", 0.23, Mode::Minor, D3, 72, Encoding::Flac},
    {"Mayim Mayim", "Israel", 2, 3, 1, 1937, "Avner Tal", "Grapevine, run to the centre and clap",
     "2024-05-10", "2022-09-17", 1.0, -1200, 7, 17, 1, "2-2", 0.16, Mode::Minor, E3, 40, Encoding::Mp3},
    {"Pajduško", "Macedonia", 1, 5, 2, 0, "Traditional", "5/8 limp: quick-slow, don't bounce",
     "2024-02-17", nullptr, 1.0, -1200, 2, 1, 0, "2-3", 0.15, Mode::Dorian, A3, 31, Encoding::OggStereo},
    {"Pravo Horo", "Bulgaria", 1, 2, 1, 0, "Traditional", "The first dance of every evening",
     "2024-05-10", nullptr, 1.0, -1200, 1, 1, 1, "2-2", 0.15, Mode::Minor, G3, 45, Encoding::Flac},
    {"Rachenitsa", "Bulgaria", 6, 3, 3, 0, "Traditional", "7/16, solo or in a line; keep it light",
     nullptr, nullptr, 1.0, -1200, 3, 2, 0, "2-2-3", 0.12, Mode::Major, A3, 37, Encoding::Mp3Vbr},
    {"Sârba pe Loc", "Romania", 1, 3, 2, 0, "Traditional", "On the spot: fast, don't travel",
     "2024-03-30", nullptr, 1.0, -1200, 1, 3, 0, "2-2", 0.13, Mode::Minor, E3, 30, Encoding::Ogg},
    {"Shalakho", "Armenia", 8, 5, 3, 0, "Traditional", "Men's solo in the original, here in a line",
     nullptr, nullptr, 0.97, -1200, 8, 32, 0, "3-3", 0.16, Mode::Hijaz, F3, 66, Encoding::Flac},
    {"Tamzara", "Armenia", 1, 4, 2, 0, "Traditional", "9/8 with the limp at the end, little fingers held",
     "2024-01-27", nullptr, 1.0, -1200, 8, 32, 0, "2-2-2-3", 0.17, Mode::Hijaz, D3, 53, Encoding::Mp3},
    {"Tsámikos", "Greece", 8, 1, 2, 0, "Traditional", "Slow 3/4; the leader leaps, the line holds steady",
     nullptr, "2023-03-11", 1.0, -1200, 1, 1, 0, "2-2-2", 0.22, Mode::Minor, D3, 88, Encoding::Ogg},
    {"Virginia Reel", "USA", 7, 0, 1, 0, "Traditional", "Longways set, call it for the beginners",
     "2023-07-04", nullptr, 1.0, -1200, 4, 4, 0, "2-2", 0.15, Mode::Major, G3, 43, Encoding::Flac},
    {"Hambo", "Sweden", 3, 3, 3, 0, "Traditional", "Couple turn on the spot; the dip comes on beat one",
     "2024-02-24", nullptr, 1.0, -1200, 5, 0, 0, "2-2-2", 0.19, Mode::Major, D3, 50, Encoding::Mp3},
    {"Zemer Atik", "Israel", 2, 4, 1, 1956, "Noa Levin", "Clap on the offbeat in part two; the circle moves in",
     "2024-04-13", nullptr, 1.0, -1200, 7, 16, 1, "2-2", 0.17, Mode::Minor, A3, 60, Encoding::Ogg},
};
// clang-format on

QDateTime dateOf(const char* text)
{
    // A null date in the table becomes the record's own value for never, not an invalid QDateTime.
    if (text == nullptr)
        return DanceRecord::neverDate();
    // Midnight in UTC, so the stored moment does not depend on the time zone of the computer that
    // makes the demo.
    return QDateTime(QDate::fromString(QString::fromLatin1(text), Qt::ISODate), QTime(0, 0), Qt::UTC);
}

// FNV-1a: a seed per dance that does not depend on the table's order.
std::uint32_t seedOf(const char* name)
{
    std::uint32_t hash = 2166136261u;
    // The name is hashed byte by byte as UTF-8. The cast matters for names such as "Çoban Oyunu":
    // where char is signed, a byte above 127 would be sign-extended and change the upper bits too.
    // The multiplication is meant to wrap, which unsigned arithmetic defines.
    for (const char* p = name; *p != '\0'; ++p)
        hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
    return hash;
}

// Takes the length as a parameter because the table's seconds are only a minimum, and a short demo
// scales them down; the caller passes what makeTune() measured.
DanceRecord recordOf(const DemoDance& dance, double seconds)
{
    DanceRecord r;
    r.DisplayName = QString::fromUtf8(dance.name);
    // Must give the same name as the path built in makeTune(), or the record would point to a file
    // that is not there.
    r.Filename = r.DisplayName + QString::fromLatin1(profileOf(dance.encoding).suffix);
    r.Folder = QString::fromLatin1(DemoData::MusicFolder);
    r.Speed = dance.speed;
    r.Volume = static_cast<std::int16_t>(dance.volume);
    // Rounds to hundredths of a second: 62.347 becomes 6234.7, then 6235, and is stored as 62.35.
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

// The result is false in every case, so a caller can report and leave in one statement. A null
// `error` drops the reason.
bool fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

// What a worker hands back for one dance. An empty error means success, and it is also the state
// of a slot that no worker has reached.
struct Tune {
    double seconds = 0.0; // as the decoder will measure it
    QString error;
};

// Renders one dance's tune and encodes it into the music folder.
Tune makeTune(const DemoDance& dance, const QString& musicDir, double lengthScale)
{
    const EncodingProfile profile = profileOf(dance.encoding);
    DemoTune::Style style;
    style.pulses = QString::fromLatin1(dance.pulses);
    style.eighthSeconds = dance.eighthSeconds;
    style.mode = dance.mode;
    style.rootHz = dance.rootHz;
    // The seed comes from the name, so "Alunelul" and "Alunelul#01" get seeds of their own, and
    // moving a row does not change its tune.
    style.seed = seedOf(dance.name);
    const std::vector<float> samples =
        DemoTune::render(style, dance.seconds * lengthScale, profile.sampleRate, profile.channels);
    // The samples of all channels lie in one vector, and a frame is one sample per channel: 88200
    // floats in stereo are 44100 frames, which is one second at 44100 Hz.
    const auto frames = static_cast<qint64>(samples.size()) / profile.channels;

    AudioFileEncoder::Options options;
    options.channels = profile.channels;
    options.mp3Mode = profile.mp3Mode;
    // With 0 the bitrate that Options starts with is left alone.
    if (profile.mp3Bitrate > 0)
        options.mp3Bitrate = profile.mp3Bitrate;
    const QString path = QDir(musicDir).filePath(QString::fromUtf8(dance.name) + QString::fromLatin1(profile.suffix));
    Tune tune;
    QString reason;
    if (!AudioFileEncoder::encodeFile(path, samples.data(), frames, profile.sampleRate, options, &reason))
        tune.error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
    // Counted from the frames really rendered, not from the length asked for, since the tune may
    // run longer. It is set after a failed encoding too, so the error has to be looked at first.
    tune.seconds = static_cast<double>(frames) / profile.sampleRate;
    return tune;
}

} // namespace
bool DemoData::isNeeded(const QString& programDir)
{
    // The demo is only for a directory that holds none of the program's
    // files: a lost database or settings file with its backup still there is
    // the user's to recover, and the demo must never write over it.
    const QDir dir(programDir);
    QStringList names{QString::fromLatin1(DatabaseFiles::SettingsName),
                      QString::fromLatin1(DatabaseFiles::SettingsBackupName), QStringLiteral("quorva_player_bad.ini"),
                      QString::fromLatin1(DatabaseFiles::CorruptCopyName)};
    // Both databases count, though the demo writes only the International one: files of the other
    // alone already show that the directory is in use.
    for (DatabaseId db : {DatabaseId::International, DatabaseId::Israeli})
        names << DatabaseFiles::fileName(db) << DatabaseFiles::backupName(db) << DatabaseFiles::backoutName(db);
    // as_const keeps the loop from detaching, and so copying, the shared Qt list.
    for (const QString& name : std::as_const(names)) {
        if (QFileInfo::exists(dir.filePath(name)))
            return false;
    }
    return true;
}

// The music folder is not among the names isNeeded() looks for. If create() fails while making the
// tunes, no database has been written yet, so the next start tries again and replaces the tunes
// left behind.
QString DemoData::setUpIfNeeded(const QString& programDir)
{
    if (!isNeeded(programDir))
        return {};
    QString error;
    // The order of the condition matters: the settings are written only when create() succeeded,
    // and when it failed its own reason stays in `error`.
    if (create(programDir, &error) && !DemoSettings::write(programDir))
        error = QStringLiteral("the settings file could not be written");
    return error.isEmpty() ? QString()
                           : QStringLiteral("Could not set up the demo dances in %1: %2").arg(programDir, error);
}

int DemoData::danceCount()
{
    return static_cast<int>(std::size(Dances));
}

bool DemoData::create(const QString& programDir, QString* error, Length length)
{
    const QDir dir(programDir);
    const QString musicDir = dir.filePath(QString::fromLatin1(MusicFolder));
    // mkpath() also succeeds when the folder is already there, so an earlier, interrupted set-up
    // does not stop this one.
    if (!QDir().mkpath(musicDir))
        return fail(error, QStringLiteral("Cannot create the folder %1").arg(musicDir));

    // Rendering and encoding is nearly all of the time and each tune stands
    // alone, so the tunes are shared out over the processor's cores. Each
    // worker writes only its own slot of `tunes`.
    const double lengthScale = length == Length::Short ? ShortScale : 1.0;
    const int count = danceCount();
    // Sized in full before a thread starts and not resized afterwards, so the references the
    // workers hold into it stay valid and no lock is needed.
    std::vector<Tune> tunes(static_cast<size_t>(count));
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        // next++ on the atomic hands each index to exactly one worker. Each thread may push the
        // counter once past the end, which does no harm as the index is checked before use. After
        // a failure the others finish the tune in hand and take no more.
        for (int i = next++; i < count && !failed; i = next++) {
            Tune& tune = tunes[static_cast<size_t>(i)];
            try {
                tune = makeTune(Dances[i], musicDir, lengthScale);
            } catch (const std::exception& e) {
                // An exception must not leave a thread: it would end the program.
                tune.error = QStringLiteral("Cannot make the tune of %1: %2")
                                 .arg(QString::fromUtf8(Dances[i].name), QString::fromLocal8Bit(e.what()));
            }
            if (!tune.error.isEmpty())
                failed = true; // the demo is incomplete anyway: stop early
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown, hence the lower bound of 1.
    // One is taken off because the calling thread works as well: 0 or 1 core gives no helper, 2
    // give one, 16 are capped at 4 and give three.
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) {
        // Without the catch, the exception would destroy the vector while threads already started
        // are still joinable, and that ends the program.
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no thread to be had: this one does the rest
        }
    }
    // The calling thread takes tunes like the helpers, so the work gets done even when no helper
    // could be started.
    work();
    // The workers hold references to the locals of this function, and their slots may be read only
    // once they have finished; nothing may return before this loop.
    for (std::thread& thread : threads)
        thread.join();

    DanceTable table;
    table.reserve(count);
    // Checked before a record is made. After an early stop some slots were never filled and have
    // length 0 with no error, but the slot that caused the stop does carry one, so such a table is
    // not written. With several failures the first in table order is reported.
    for (const Tune& tune : tunes) {
        if (!tune.error.isEmpty())
            return fail(error, tune.error);
    }
    // Records are appended in the order of Dances because slot i belongs to row i.
    for (int i = 0; i < count; ++i)
        table.append(recordOf(Dances[i], tunes[static_cast<size_t>(i)].seconds));
    // Sorting has to wait until each record has its length; from here on the index no longer leads
    // back to Dances.
    table.sortByName();

    QStringList lines;
    lines.reserve(table.count());
    for (const DanceRecord& record : table.records())
        lines << DatabaseLine::format(record);
    // Only the International database gets a file; the demo makes none for the other.
    const QString databasePath = dir.filePath(DatabaseFiles::fileName(DatabaseId::International));
    QString reason;
    if (!TextFile::writeLinesAtomic(databasePath, lines, &reason))
        return fail(error, QStringLiteral("Cannot write %1: %2").arg(databasePath, reason));
    return true;
}
