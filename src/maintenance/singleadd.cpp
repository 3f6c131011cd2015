/*
 * Adds one chosen music file to the dance table in two rounds, each with a disk check off the UI
 * thread. fileChosen() probes the file and chosenFileLooked() fills the screen's boxes from the
 * answer; addButton() then validates the boxes, and addChecked() inserts the record once the file
 * has been seen again. m_generation ties an answer to the choice it was made for: a new choice,
 * reset() or forgetPending() raises it, and an older answer is ignored. An empty m_fileName means
 * there is nothing to add.
 */
#include "maintenance/singleadd.h"

#include "database/dancetable.h"
#include "database/databasefiles.h"
#include "database/dbproblemlog.h"
#include "maintenance/addguards.h"
#include "maintenance/addingtexts.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/dropcheck.h"
#include "maintenance/duplicatetags.h"
#include "maintenance/lostmusicrun.h"
#include "maintenance/offthread.h"
#include "platform/clock.h"
#include "platform/fileexistence.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "session/session.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>

namespace {

// The root already ends in a slash: "/" and "a.mp3" give "/a.mp3".
QString nativeJoin(const QString& dir, const QString& name)
{
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

// The db_probs.txt entry for the one missing file, written by the pool
// thread; `header` is the separator line made on the UI thread.
bool logMissing(const QString& logPath, const QString& header, const QString& storedPath)
{
    const SystemClock clock; // the header is made already
    DbProblemLog log(logPath, clock);
    return log.append({header, QString(), AddRun::missingLine(storedPath)});
}

} // namespace

// What the pool thread found out about the chosen file.
struct SingleAdd::Probe {
    // The check before adding fills in only `missing` and `logFailed`. A size of -1 means the file
    // was not opened, and a length of -1 that it could not be measured, so neither is confused
    // with a real 0.
    bool missing = false;
    bool readable = true;
    qint64 size = -1;
    double length = -1;
    bool logFailed = false;
};

SingleAdd::SingleAdd(DanceEditScreen& screen, const AddRun::Measure& measure, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
    , m_measure(measure)
{
}

SingleAdd::~SingleAdd() = default;

// Raising the generation does not stop a job in flight; it makes its answer count for nothing, so
// the cleared fields are not filled again.
void SingleAdd::reset()
{
    ++m_generation;
    m_retainExact = false;
    m_fileName.clear();
    m_fileDir.clear();
    m_length = 0;
    m_lengthMeasured = false;
    m_addedSinceChoice = false;
    m_lastNameUsed.clear();
}

// Unlike reset(), this keeps the chosen file and its length and drops only the answer still to
// come.
void SingleAdd::forgetPending()
{
    ++m_generation;
}

// --- Choosing a file -----------------------------------------------------------------------------------------------

QString SingleAdd::storedFolder() const
{
    // Goes by the directory noted when the file was chosen, so moving the screen's directory list
    // afterwards does not change where the dance is stored.
    return LostMusicRun::storedFolder(m_screen.services().paths, m_fileDir);
}

void SingleAdd::fileChosen(const QString& fileName, bool retainExactDuplicates)
{
    m_retainExact = retainExactDuplicates;
    // Raised before the empty-name return, so clearing the choice also discards the probe of the
    // file chosen before.
    ++m_generation;
    m_fileName = fileName;
    m_fileDir = m_screen.directory();
    m_addedSinceChoice = false;
    m_lengthMeasured = false;
    m_length = 0;
    if (fileName.isEmpty()) {
        Q_EMIT changed();
        return;
    }
    m_screen.setPrompt(AddingTexts::fileChosenPrompt());
    m_screen.notice().noticeOff();
    m_screen.setDateBoxes(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1900"));

    // Whether the file is there, its size and its length: off the UI thread.
    const DanceEditServices& s = m_screen.services();
    const QString native = nativeJoin(m_fileDir, fileName);
    const QString storedPath = storedFolder() + u'\\' + fileName;
    const QString logPath = QDir(s.programDir).filePath(QString::fromLatin1(DatabaseFiles::ProblemLogName));
    // Made on the UI thread, so that the job does not use the services' clock.
    const QString header = DbProblemLog(logPath, s.clock).headerLine();
    // The job gets copies of the function and the strings and does not reach back into this object
    // or the screen.
    const AddRun::Measure measure = m_measure;
    const int generation = m_generation;
    m_working = true;
    runOffThread<Probe>(
        this,
        [native, storedPath, logPath, header, measure] {
            Probe probe;
            // A path that is not holdable is treated as missing without looking on the disk.
            const QString found = AddRun::holdable(storedPath) ? FileExistence::locate(native) : QString();
            if (found.isNull()) {
                probe.missing = true;
                probe.logFailed = !logMissing(logPath, header, storedPath);
                return probe;
            }
            QFile file(found);
            probe.readable = file.open(QIODevice::ReadOnly);
            probe.size = probe.readable ? file.size() : -1;
            file.close();
            probe.length = measure ? measure(found) : -1;
            return probe;
        },
        [this, generation](const Probe& probe) {
            m_working = false;
            if (generation == m_generation)
                chosenFileLooked(probe);
            Q_EMIT idle();
        });
}

// The cases run from missing, through already in the database, to a new file, and the defaults are
// applied only to the last. Clearing m_fileName is how a file is turned down: addButton() then
// answers that none is chosen.
void SingleAdd::chosenFileLooked(const Probe& probe)
{
    const DanceEditServices& s = m_screen.services();
    if (probe.missing) {
        s.prompts.message(AddingTexts::missingFile(m_fileDir, m_fileName));
        // m_fileName is kept here; the emptied name box is what stops addButton(), and a name
        // typed in afterwards still meets the second check for the file.
        m_screen.setNameBox(QString());
        if (probe.logFailed)
            s.prompts.message(AddingTexts::singleLogUnwritable());
        Q_EMIT changed();
        return;
    }
    // An unmeasured length is stored as 0, and m_lengthMeasured keeps it apart from a measured 0:
    // -1 gives 0 and false, 0 gives 0 and true.
    m_length = probe.length >= 0 ? probe.length : 0;
    m_lengthMeasured = probe.length >= 0;

    const DanceTable& table = s.session.dances();
    const int same = danceWithSamePath(table.records(), storedFolder(), m_fileName, m_retainExact);
    if (same >= 0) {
        const DanceRecord& dance = table[same];
        m_screen.notice().noticeOn(alreadyInDatabaseNotice(dance), true);
        m_screen.showRecord(dance);
        // Remembered as if just added, so that addChecked() compares the name in the box with this
        // dance's.
        m_lastNameUsed = dance.DisplayName;
        Q_EMIT changed();
        return;
    }

    // The texts of the dance shown before must go first, or they would be carried into the new
    // record.
    m_screen.setCountryText(QString());
    m_screen.setChoreographerText(QString());
    m_screen.setYearText(QString());
    m_screen.setNameBox(DropCheck::displayNameOf(m_fileName));
    if (!probe.readable) {
        s.prompts.message(AddingTexts::permissionProblem(storedFolder() + u'\\' + m_fileName));
        m_fileName.clear();
        Q_EMIT changed();
        return;
    }
    if (probe.size == 0) {
        m_screen.setDuration(0);
        // Answering yes goes on like any other file; no drops the choice.
        if (!s.prompts.askYesNo(AddingTexts::zeroLengthQuestion())) {
            m_fileName.clear();
            Q_EMIT changed();
            return;
        }
    }
    // The duration is set after the defaults, so the box ends up showing this file's length.
    m_screen.applyDefaults();
    m_screen.setDuration(m_length);
    Q_EMIT changed();
}

// --- The add button ------------------------------------------------------------------------------------------------

void SingleAdd::addButton()
{
    // A press during a check is ignored, so a double click does not add the dance twice.
    if (m_working)
        return;
    const DanceEditServices& s = m_screen.services();
    Prompts& prompts = s.prompts;
    const DanceEditScreen::Boxes& boxes = m_screen.boxes();
    if (boxes.country != boxes.country.trimmed())
        m_screen.setCountryText(boxes.country.trimmed());
    if (boxes.choreographer != boxes.choreographer.trimmed())
        m_screen.setChoreographerText(boxes.choreographer.trimmed());

    if (m_fileName.isEmpty()) {
        prompts.message(AddingTexts::noFileChosen(m_screen.prompt().startsWith(QLatin1String("DONE!"))));
        return;
    }
    // After an add the file stays chosen, and the prompt asks for another.
    if (m_screen.prompt().contains(QLatin1String("select another dance"), Qt::CaseInsensitive)) {
        prompts.message(AddingTexts::selectAnotherFile());
        return;
    }
    const QString name = m_screen.boxes().name;
    if (name.trimmed().isEmpty()) {
        prompts.message(AddingTexts::blankName());
        return;
    }
    // Each refusal is a message text, and an empty one means the name is accepted.
    if (const QString refusal = taggedNameRefusal(name); !refusal.isEmpty()) {
        prompts.message(refusal);
        return;
    }
    if (m_screen.working().Country.isEmpty() && !prompts.askYesNo(AddingTexts::singleCountryQuestion())) {
        prompts.message(AddingTexts::countryRefused());
        return;
    }
    // Tested before the insert, so a table already holding MaxDances takes no more.
    if (s.session.dances().count() >= DanceTable::MaxDances) {
        prompts.message(AddingTexts::singleLimit());
        return;
    }

    // The file may have gone since it was chosen: look again, off the UI thread.
    const QString native = nativeJoin(m_fileDir, m_fileName);
    const QString storedPath = storedFolder() + u'\\' + m_fileName;
    const QString logPath = QDir(s.programDir).filePath(QString::fromLatin1(DatabaseFiles::ProblemLogName));
    const QString header = DbProblemLog(logPath, s.clock).headerLine();
    const int generation = m_generation;
    m_working = true;
    runOffThread<Probe>(
        this,
        [native, storedPath, logPath, header] {
            Probe probe;
            // Only existence is tested this time; the length from the first probe is used for the
            // record.
            if (!AddRun::holdable(storedPath) || !FileExistence::exists(native)) {
                probe.missing = true;
                probe.logFailed = !logMissing(logPath, header, storedPath);
            }
            return probe;
        },
        [this, generation](const Probe& probe) {
            m_working = false;
            if (generation == m_generation)
                addChecked(probe);
            Q_EMIT idle();
        });
}

void SingleAdd::addChecked(const Probe& probe)
{
    const DanceEditServices& s = m_screen.services();
    Prompts& prompts = s.prompts;
    if (probe.missing) {
        prompts.message(AddingTexts::missingFile(m_fileDir, m_fileName));
        m_screen.setNameBox(QString());
        if (probe.logFailed)
            prompts.message(AddingTexts::singleLogUnwritable());
        return;
    }
    if (const QString refusal = lastNameRefusal(m_screen.boxes().name, m_lastNameUsed); !refusal.isEmpty()) {
        prompts.message(refusal);
        return;
    }

    Notices& notice = m_screen.notice();
    // From here on each way out must replace or remove this notice, as the refusal below does.
    notice.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
    DanceTable& table = s.session.dances();
    // Spaces go before the tag is chosen: "Hora " is the name "Hora".
    const QString name = m_screen.boxes().name.trimmed();
    const TagOutcome tag = TagDuplicateName(name, table.records(), -1, TagCaller::SingleAdd);
    if (tag.refused()) {
        notice.noticeOff();
        prompts.message(tag.refusal);
        return;
    }
    // Starts as a copy of the screen's working record, so the fields not set below keep what was
    // entered; those set below belong to the file or to a dance not yet played.
    DanceRecord record = m_screen.working();
    record.DisplayName = tag.name;
    record.Filename = m_fileName;
    record.Folder = storedFolder();
    // The length from the probe, 0 when it could not be measured.
    record.Duration = m_length;
    // 10000 days is a little over 27 years, so a new dance looks long unplayed instead of having
    // no date.
    record.LastPlayed = QDateTime(s.clock.today().addDays(-10000), QTime(0, 0), Qt::UTC);
    record.VideoFile.clear();
    record.CrossedOut = false;
    record.Matches = false;
    // Found with the final, possibly tagged name, so the record lands where that name belongs.
    // With `at` 5, the old record 5 becomes 6, so indexes held from before the insert may name
    // another dance.
    const int at = table.insertionIndex(record.DisplayName);
    table.records().insert(table.records().begin() + at, std::move(record));
    s.session.notifyDancesReset(); // the selection runs again
    if (s.settings.doTradPopups)
        prompts.message(AddingTexts::danceAdded());
    // Uses tag.name, as `record` has been moved from. The box and m_lastNameUsed both take the
    // stored name, which may differ from the one typed.
    m_screen.setNameBox(tag.name);
    m_lastNameUsed = tag.name;
    m_addedSinceChoice = true;
    m_screen.markDanceAdded();
    // addButton() reads this prompt at the next press to tell that the chosen file was already
    // added.
    m_screen.setPrompt(AddingTexts::donePrompt(), true);
    Q_EMIT quitFocusRequested();
    Q_EMIT fileListRefreshRequested();
    // An unmeasured length went in as 0, so the user is told by a notice on a timer.
    if (m_lengthMeasured) {
        notice.noticeOff();
    } else {
        notice.noticeOn(AddingTexts::singleDefaultedNotice(), true);
        notice.startNoticeTimer();
    }
    Q_EMIT changed();
}
