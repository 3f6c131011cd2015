/*
 * Puts on disk the state an evening starts from. makeMusic renders short tunes and encodes them
 * into a folder; its file names and lengths then go into makeHome, which writes them into the
 * first records of a generated database. makeHome next composes the Program and the Holder from
 * the display names of those records and saves the settings and both queue files beside the
 * database. Both functions report failure through the error field of what they return, which may
 * be partly filled by then, so a caller checks error first.
 */
#include "eveninghome.h"

#include "audio/audiofileencoder.h"
#include "dancegenerator.h"
#include "lifecycle/demotune.h"
#include "platform/pathmapper.h"
#include "platform/textfile.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "queue/queuefiles.h"
#include "quietprompts.h"
#include "settings/settings.h"
#include "settings/settingsfile.h"

#include <QDir>

#include <vector>

namespace EveningHome {

namespace {

// Rendering, encoding and the frames-to-seconds division share this rate; a different value in one
// of them would make the stored durations disagree with the files.
constexpr int Rate = 44100;

// Tunes of two and a half to four seconds in a few metres, alternately MP3
// and Ogg: an evening of many dance starts in a short run.
const char* const Pulses[] = {"2-2", "3-2-2", "2-2-2", "3-3", "2-2-3"};

// A hall's settings: the setup's values with a short pause and teaser, the
// played dances struck through, the display on with its duration.
Settings eveningSettings()
{
    Settings s = Settings::setupInitialValues();
    s.setPauseText(DatabaseId::International, QStringLiteral("1"));
    s.teaserPlaySeconds = 2;
    s.teaserHoldOffSeconds = 2;
    s.setDuplicateWarning(DatabaseId::International, true);
    s.setYearRange(DatabaseId::International, 1950, 2025);
    s.setDisplayOnSecondMonitor(true);
    s.showDuration = true;
    s.rememberedRepertoire = 0;
    return s;
}

} // namespace

// Each tune depends on its index alone, so the same count asks for the same tunes again. files and
// seconds grow together and share an index. After a failure they hold the tunes written before it;
// a count of 0 just makes the folder.
Music makeMusic(const QString& folder, int count)
{
    Music music;
    music.folder = folder;
    if (!QDir().mkpath(folder)) {
        music.error = QStringLiteral("cannot make %1").arg(folder);
        return music;
    }
    for (int i = 0; i < count; ++i) {
        DemoTune::Style style;
        // The 5 is the length of Pulses and must follow it. Five pulses against six speeds and
        // modes repeat a pairing only after 30 tunes.
        style.pulses = QString::fromLatin1(Pulses[i % 5]);
        style.eighthSeconds = 0.15 + 0.01 * (i % 6);
        style.mode = static_cast<DemoTune::Mode>(i % 6);
        style.rootHz = 196.0 + 11.0 * i;
        style.seed = static_cast<std::uint32_t>(1000 + i);
        const std::vector<float> samples = DemoTune::render(style, 2.5 + 0.5 * (i % 4), Rate, 2);
        // The samples hold two channels, so two floats make one frame: 352800 floats are 176400
        // frames, or 4.0 seconds at this rate.
        const qint64 frames = static_cast<qint64>(samples.size()) / 2;
        // Index 0 gives tune01.mp3 and index 1 gives tune02.ogg.
        const QString name = QStringLiteral("tune%1.%2")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(i % 2 == 0 ? QStringLiteral("mp3") : QStringLiteral("ogg"));
        QString why;
        if (!AudioFileEncoder::encodeFile(QDir(folder).filePath(name), samples.data(), frames, Rate, {}, &why)) {
            music.error = QStringLiteral("cannot write %1: %2").arg(name, why);
            return music;
        }
        music.files << name;
        music.seconds << static_cast<double>(frames) / Rate;
    }
    return music;
}

// The steps depend on each other: records get their music before the database is written, and the
// queues are built from the same records' names. The first step that fails ends the work, leaving
// the earlier files in the directory.
Home makeHome(const QString& directory, const Music& music, int dances)
{
    Home home;
    home.directory = directory;
    if (!QDir().mkpath(directory)) {
        home.error = QStringLiteral("cannot make %1").arg(directory);
        return home;
    }
    std::vector<DanceRecord> records = DanceGenerator().generate(dances);
    // The path is converted for this directory, so homes that share one music folder each store
    // their own form of it.
    const QString folder = PathMapper(directory).folderToStored(music.folder);
    // The smaller count keeps the loop inside both lists when there are fewer dances than tunes.
    const int withMusic = std::min(static_cast<int>(music.files.size()), static_cast<int>(records.size()));
    for (int i = 0; i < withMusic; ++i) {
        DanceRecord& r = records[static_cast<size_t>(i)];
        r.Folder = folder;
        r.Filename = music.files[i];
        r.Duration = music.seconds[i];
        home.musicDances << r.DisplayName;
    }
    // Dances from all over the table, the last ones too (the slowest for a walk).
    const int others = ProgramQueue::Capacity + Holder::Capacity;
    // With 1000 records, 20 of them with music, and 98 others wanted, the step is 980 / 98 = 10. A
    // small table would give 0, and the loop would then take the last record over and over; hence
    // the minimum of 1.
    const int step = std::max(1, (static_cast<int>(records.size()) - withMusic) / others);
    for (int i = static_cast<int>(records.size()) - 1; i >= withMusic && home.otherDances.size() < others; i -= step)
        home.otherDances.prepend(records[static_cast<size_t>(i)].DisplayName);
    QString why;
    if (!DanceGenerator::writeDatabase(directory, records, DatabaseId::International, &why)) {
        home.error = QStringLiteral("cannot write the database: %1").arg(why);
        return home;
    }

    // Ten entries short of full, so that the evening's inserts find room.
    const int programSize = ProgramQueue::Capacity - 10;
    const int holderSize = Holder::Capacity - 10;
    // With five or more music dances the Program begins: two dances, TEASER, three dances, STOP.
    for (int i = 0; i < home.musicDances.size(); ++i) {
        home.program << home.musicDances[i];
        if (i == 1)
            home.program << QStringLiteral("TEASER");
        if (i == 4)
            home.program << QStringLiteral("STOP");
    }
    // The Program takes the other dances from the front and the Holder from the back, so they
    // share none unless the list is too short for both.
    for (int i = 0; home.program.size() < programSize && i < home.otherDances.size(); ++i)
        home.program << home.otherDances[i];
    for (qsizetype i = home.otherDances.size() - 1; home.holder.size() < holderSize && i >= 0; --i)
        home.holder << home.otherDances[i];
    QuietPrompts prompts;
    if (SettingsFile(ProgramDirectory(directory), prompts).saveFromSetup(eveningSettings()) !=
        SettingsFile::SaveResult::Saved) {
        home.error = QStringLiteral("cannot write the settings file");
        return home;
    }
    // Left by an evening that did not end: the player restores both lists from them.
    const QDir dir(directory);
    // The Holder's file is not tried once the Program's has failed, so the message belongs to the
    // write that went wrong.
    if (!TextFile::writeLinesAtomic(dir.filePath(QString::fromLatin1(QueueFiles::QueueFileName)), home.program, &why) ||
        !TextFile::writeLinesAtomic(dir.filePath(QString::fromLatin1(QueueFiles::HolderFileName)), home.holder, &why))
        home.error = QStringLiteral("cannot write the queue files: %1").arg(why);
    return home;
}

} // namespace EveningHome
