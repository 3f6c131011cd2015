#include "maintenance/danceadding.h"

#include "audio/filelength.h"
#include "database/dancetable.h"
#include "database/databasefiles.h"
#include "database/dbproblemlog.h"
#include "maintenance/addguards.h"
#include "maintenance/addingtexts.h"
#include "maintenance/addrunner.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/dropcheck.h"
#include "maintenance/duplicatetags.h"
#include "maintenance/lostmusicrun.h"
#include "maintenance/musicfolder.h"
#include "platform/clock.h"
#include "platform/fileexistence.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "session/session.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>

namespace {

using Mode = DanceEditScreen::Mode;

QString nativeJoin(const QString& dir, const QString& name)
{
    return dir.endsWith(u'/') ? dir + name : dir + u'/' + name;
}

// The single add's db_probs.txt entry for its one missing file, written by the
// pool thread; `header` is the separator line made on the UI thread.
bool logMissing(const QString& logPath, const QString& header, const QString& storedPath)
{
    const SystemClock clock; // the header is made already
    DbProblemLog log(logPath, clock);
    return log.append({header, QString(), AddRun::missingLine(storedPath)});
}

} // namespace

// What the pool thread found out about the file chosen in the single add.
struct DanceAdding::Probe {
    bool missing = false;
    bool readable = true;
    qint64 size = -1;
    double length = -1;
    bool logFailed = false;
};

DanceAdding::DanceAdding(DanceEditScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
    , m_runner(std::make_unique<AddRunner>(screen))
    , m_measure(&FileLength::measureSeconds)
{
    connect(m_runner.get(), &AddRunner::changed, this, &DanceAdding::changed);
    connect(m_runner.get(), &AddRunner::finished, this, &DanceAdding::runFinished);
    // A screen closed by its close box while a file is looked at or a run
    // goes on: the answers that come later change nothing on the screen, and
    // the run stops after its current file.
    connect(&m_screen, &DanceEditScreen::closed, this, [this] {
        ++m_generation;
        m_runner->cancel();
    });
}

DanceAdding::~DanceAdding() = default;

template <typename Result>
void DanceAdding::offThread(std::function<Result()> job, std::function<void(const Result&)> then)
{
    m_working = true;
    auto* watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, then = std::move(then)] {
        const QFuture<Result> future = watcher->future();
        watcher->deleteLater();
        m_working = false;
        if (future.resultCount() > 0)
            then(future.result());
        if (!busy())
            Q_EMIT idle();
    });
    auto promise = std::make_shared<QPromise<Result>>();
    watcher->setFuture(promise->future());
    promise->start();
    QThreadPool::globalInstance()->start([promise, job = std::move(job)] {
        promise->addResult(job());
        promise->finish();
    });
}

bool DanceAdding::running() const
{
    return m_runner->running();
}

int DanceAdding::filesDone() const
{
    return m_runner->filesDone();
}

int DanceAdding::filesTotal() const
{
    return m_runner->filesTotal();
}

void DanceAdding::cancelRun()
{
    m_runner->cancel();
}

// --- Opening -------------------------------------------------------------------------------------------------------

void DanceAdding::resetState()
{
    ++m_generation;
    m_includeSubfolders = false;
    m_retainExact = false;
    m_importedNames.clear();
    m_importPaths.clear();
    m_target = 0;
    m_row = 0;
    m_directoryChanged = true;
    m_backupAsked = false;
    m_fileName.clear();
    m_fileDir.clear();
    m_length = 0;
    m_lengthMeasured = false;
    m_addedSinceChoice = false;
    m_lastNameUsed.clear();
}

void DanceAdding::openSingle()
{
    resetState();
    m_screen.setPrompt(AddingTexts::singleOpenPrompt());
    m_screen.setCountryText(QString());
    m_screen.setChoreographerText(QString());
    m_screen.setYearText(QString());
    Q_EMIT changed();
}

void DanceAdding::openGroup()
{
    resetState();
    m_screen.setPrompt(AddingTexts::groupOpenPrompt());
    Q_EMIT changed();
}

void DanceAdding::openImport(const QStringList& nativePaths, int targetKind, int row)
{
    resetState();
    m_importPaths = nativePaths;
    std::stable_sort(m_importPaths.begin(), m_importPaths.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    for (const QString& path : std::as_const(m_importPaths))
        m_importedNames.append(QFileInfo(path).fileName());
    m_target = targetKind;
    m_row = row;
    Q_EMIT changed();
}

QString DanceAdding::addButtonCaption() const
{
    switch (m_screen.mode()) {
    case Mode::SingleAdd:
        return AddingTexts::singleCaption();
    case Mode::GroupAdd:
        return m_includeSubfolders ? AddingTexts::subfoldersCaption() : AddingTexts::groupCaption();
    case Mode::Import:
        return AddingTexts::importCaption();
    case Mode::Update:
    case Mode::Closed:
        break;
    }
    return QString();
}

QString DanceAdding::hintText() const
{
    switch (m_screen.mode()) {
    case Mode::GroupAdd:
        return m_includeSubfolders ? AddingTexts::subfoldersHint() : AddingTexts::groupHint();
    case Mode::Import:
        return AddingTexts::importHint();
    case Mode::SingleAdd:
    case Mode::Update:
    case Mode::Closed:
        break;
    }
    return QString();
}

int DanceAdding::hintBackground() const
{
    return m_includeSubfolders ? 0xFFFF00 : 0x64C8FF;
}

int DanceAdding::hintPointSize() const
{
    return m_includeSubfolders ? 11 : 0;
}

QString DanceAdding::helpText()
{
    return AddingTexts::help();
}

void DanceAdding::setIncludeSubfolders(bool on)
{
    if (running())
        return;
    m_includeSubfolders = on;
    m_directoryChanged = true;
    Q_EMIT changed();
}

void DanceAdding::setRetainExactDuplicates(bool on)
{
    m_retainExact = on;
    Q_EMIT changed();
}

void DanceAdding::directoryChanged()
{
    m_directoryChanged = true;
    if (m_screen.mode() == Mode::GroupAdd)
        m_screen.setPrompt(AddingTexts::directoryChangedPrompt());
    Q_EMIT changed();
}

// --- Single add: choosing a file -----------------------------------------------------------------------------------

QString DanceAdding::storedFolder() const
{
    return LostMusicRun::storedFolder(m_screen.services().paths, m_fileDir);
}

void DanceAdding::fileChosen(const QString& fileName)
{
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
    const QString header = DbProblemLog(logPath, s.clock).headerLine();
    const AddRun::Measure measure = m_measure;
    const int generation = m_generation;
    offThread<Probe>(
        [native, storedPath, logPath, header, measure] {
            Probe probe;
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
            if (generation == m_generation)
                chosenFileLooked(probe);
        });
}

void DanceAdding::chosenFileLooked(const Probe& probe)
{
    const DanceEditServices& s = m_screen.services();
    if (probe.missing) {
        s.prompts.message(AddingTexts::missingFile(m_fileDir, m_fileName));
        m_screen.setNameBox(QString());
        if (probe.logFailed)
            s.prompts.message(AddingTexts::singleLogUnwritable());
        Q_EMIT changed();
        return;
    }
    m_length = probe.length >= 0 ? probe.length : 0;
    m_lengthMeasured = probe.length >= 0;

    const DanceTable& table = s.session.dances();
    const int same = danceWithSamePath(table.records(), storedFolder(), m_fileName, m_retainExact);
    if (same >= 0) {
        const DanceRecord& dance = table[same];
        m_screen.notice().noticeOn(alreadyInDatabaseNotice(dance), true);
        m_screen.showRecord(dance);
        m_lastNameUsed = dance.DisplayName;
        Q_EMIT changed();
        return;
    }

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
        if (!s.prompts.askYesNo(AddingTexts::zeroLengthQuestion())) {
            m_fileName.clear();
            Q_EMIT changed();
            return;
        }
    }
    m_screen.applyDefaults();
    m_screen.setDuration(m_length);
    Q_EMIT changed();
}

// --- The add button ------------------------------------------------------------------------------------------------

void DanceAdding::addButton()
{
    if (busy())
        return;
    if (m_screen.mode() == Mode::GroupAdd || m_screen.mode() == Mode::Import) {
        groupAddButton();
        return;
    }
    if (m_screen.mode() != Mode::SingleAdd)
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
    if (const QString refusal = taggedNameRefusal(name); !refusal.isEmpty()) {
        prompts.message(refusal);
        return;
    }
    if (m_screen.working().Country.isEmpty() && !prompts.askYesNo(AddingTexts::singleCountryQuestion())) {
        prompts.message(AddingTexts::countryRefused());
        return;
    }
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
    offThread<Probe>(
        [native, storedPath, logPath, header] {
            Probe probe;
            if (!AddRun::holdable(storedPath) || !FileExistence::exists(native)) {
                probe.missing = true;
                probe.logFailed = !logMissing(logPath, header, storedPath);
            }
            return probe;
        },
        [this, generation](const Probe& probe) {
            if (generation == m_generation)
                addChecked(probe);
        });
}

void DanceAdding::addChecked(const Probe& probe)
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
    DanceRecord record = m_screen.working();
    record.DisplayName = tag.name;
    record.Filename = m_fileName;
    record.Folder = storedFolder();
    record.Duration = m_length;
    record.LastPlayed = QDateTime(s.clock.today().addDays(-10000), QTime(0, 0), Qt::UTC);
    record.VideoFile.clear();
    record.CrossedOut = false;
    record.Matches = false;
    const int at = table.insertionIndex(record.DisplayName);
    table.records().insert(table.records().begin() + at, std::move(record));
    s.session.notifyDancesReset(); // the selection runs again
    if (s.settings.doTradPopups)
        prompts.message(AddingTexts::danceAdded());
    m_screen.setNameBox(tag.name);
    m_lastNameUsed = tag.name;
    m_addedSinceChoice = true;
    m_screen.markDanceAdded();
    m_screen.setPrompt(AddingTexts::donePrompt(), true);
    Q_EMIT quitFocusRequested();
    Q_EMIT fileListRefreshRequested();
    if (m_lengthMeasured) {
        notice.noticeOff();
    } else {
        notice.noticeOn(AddingTexts::singleDefaultedNotice(), true);
        notice.startNoticeTimer();
    }
    Q_EMIT changed();
}

// --- Group add and import ------------------------------------------------------------------------------------------

void DanceAdding::groupAddButton()
{
    Prompts& prompts = m_screen.services().prompts;
    if (!m_directoryChanged) {
        prompts.message(AddingTexts::alreadyAddedDirectory());
        return;
    }
    if (m_screen.working().Country.trimmed().isEmpty() && !prompts.askYesNo(AddingTexts::groupCountryQuestion())) {
        prompts.message(AddingTexts::countryRefused());
        return;
    }
    if (m_screen.mode() == Mode::Import) {
        continueGroupAdd(static_cast<int>(m_importPaths.size()));
        return;
    }
    // The limit counts the directory's files: list them off the UI thread.
    const QString directory = m_screen.directory();
    const int generation = m_generation;
    offThread<int>([directory] { return static_cast<int>(MusicFolder::files(directory).size()); },
                   [this, generation](const int& listed) {
                       if (generation == m_generation)
                           continueGroupAdd(listed);
                   });
}

void DanceAdding::continueGroupAdd(int listedFiles)
{
    const DanceEditServices& s = m_screen.services();
    if (s.session.dances().count() + listedFiles > DanceTable::MaxDances) {
        s.prompts.message(AddingTexts::groupLimit());
        return;
    }
    if (!m_backupAsked) {
        m_backupAsked = true;
        if (!s.prompts.askYesNo(AddingTexts::backupQuestion()))
            return;
    }
    m_screen.notice().noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
    m_directoryChanged = false;
    AddRunner::Request request;
    request.import = m_screen.mode() == Mode::Import;
    request.topDirectory = m_screen.directory();
    request.subfolders = m_includeSubfolders;
    request.files = m_importPaths;
    request.retainExactDuplicates = m_retainExact;
    request.target = m_target;
    request.row = m_row;
    request.measure = m_measure;
    m_runner->start(request);
}

void DanceAdding::runFinished(int added, bool import)
{
    const bool closeNow = import && added > 0 && m_screen.isOpen();
    if (added > 0 && m_screen.isOpen())
        Q_EMIT quitFocusRequested();
    Q_EMIT changed();
    Q_EMIT idle();
    // A successful import ends as "&Quit" does.
    if (closeNow)
        m_screen.closeButton();
}

// --- Closing -------------------------------------------------------------------------------------------------------

bool DanceAdding::mayClose()
{
    if (busy())
        return false;
    Prompts& prompts = m_screen.services().prompts;
    switch (m_screen.mode()) {
    case Mode::SingleAdd:
        if (!m_screen.danceAdded())
            return !prompts.askYesNo(AddingTexts::noDancesAddedQuestion());
        if (!m_fileName.isEmpty() && !m_addedSinceChoice)
            return !prompts.askYesNo(AddingTexts::notYetAddedQuestion());
        return true;
    case Mode::GroupAdd:
        if (!m_screen.danceAdded())
            return !prompts.askYesNo(AddingTexts::noDancesAddedQuestion());
        return true;
    case Mode::Import:
    case Mode::Update:
    case Mode::Closed:
        break;
    }
    return true;
}
