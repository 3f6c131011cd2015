/*
 * Runs the adding side of the maintenance screen: it routes the add button, keeps the adding
 * options and decides whether the screen may close, leaving single files to SingleAdd and whole
 * runs to AddRunner. A group add passes a country question, a file count taken off the UI thread,
 * the table limit and a backup question before the runner starts; an import skips the count, as it
 * already holds its paths. An open call must come first, since it clears what the last opening
 * left. A generation number, raised at each opening and closing, tells a late count that its
 * screen is gone.
 */
#include "maintenance/danceadding.h"

#include "audio/filelength.h"
#include "database/dancetable.h"
#include "maintenance/addingtexts.h"
#include "maintenance/addrunner.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/musicfolder.h"
#include "maintenance/offthread.h"
#include "maintenance/singleadd.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "session/session.h"

#include <QFileInfo>

#include <algorithm>

namespace {

using Mode = DanceEditScreen::Mode;

} // namespace

// The header declares m_measure ahead of m_single, and members are built in that order, so the
// measurer is ready when SingleAdd receives it.
DanceAdding::DanceAdding(DanceEditScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
    , m_measure(&FileLength::measureSeconds)
    , m_single(std::make_unique<SingleAdd>(screen, m_measure))
    , m_runner(std::make_unique<AddRunner>(screen))
{
    connect(m_single.get(), &SingleAdd::changed, this, &DanceAdding::changed);
    connect(m_single.get(), &SingleAdd::quitFocusRequested, this, &DanceAdding::quitFocusRequested);
    connect(m_single.get(), &SingleAdd::fileListRefreshRequested, this, &DanceAdding::fileListRefreshRequested);
    // SingleAdd's idle is passed on only if no run or directory count is still going, so whoever
    // waits for idle() is not released early.
    connect(m_single.get(), &SingleAdd::idle, this, [this] {
        if (!busy())
            Q_EMIT idle();
    });
    connect(m_runner.get(), &AddRunner::changed, this, &DanceAdding::changed);
    connect(m_runner.get(), &AddRunner::finished, this, &DanceAdding::runFinished);
    // A screen closed by its close box while a file is looked at or a run
    // goes on: the answers that come later change nothing on the screen, and
    // the run stops after its current file.
    connect(&m_screen, &DanceEditScreen::closed, this, [this] {
        // A directory count still on its way now fails the generation test in groupAddButton and
        // can't start a run for a closed screen.
        ++m_generation;
        m_single->forgetPending();
        m_runner->cancel();
    });
}

// Defined here because the unique_ptr members need SingleAdd and AddRunner as complete types, and
// the header only declares them.
DanceAdding::~DanceAdding() = default;

bool DanceAdding::busy() const
{
    // m_listing covers the gap between the press of the button and the start of the run, when the
    // runner itself is not yet running.
    return running() || m_listing || m_single->busy();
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
    // m_listing is left as it is: a count begun under the previous opening clears it when it
    // answers, and until then busy() holds back the add button.
    ++m_generation;
    m_single->reset();
    m_includeSubfolders = false;
    m_retainExact = false;
    m_importedNames.clear();
    m_importPaths.clear();
    m_target = 0;
    m_row = 0;
    m_directoryChanged = true;
    m_backupAsked = false;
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
    // Sorted by file name, not by path: x/b.mp3 and y/A.mp3 become A.mp3, b.mp3. Names that differ
    // only in letter case keep the order in which they were dropped.
    std::stable_sort(m_importPaths.begin(), m_importPaths.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    // Taken after the sort, so a name and its path have the same index in both lists.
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
    // With the other depth the same directory may yield other files, so the add button is opened
    // for it again.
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

// --- The add button ------------------------------------------------------------------------------------------------

void DanceAdding::fileChosen(const QString& fileName)
{
    m_single->fileChosen(fileName, m_retainExact);
}

void DanceAdding::addButton()
{
    if (busy())
        return;
    if (m_screen.mode() == Mode::SingleAdd)
        m_single->addButton();
    else if (m_screen.mode() == Mode::GroupAdd || m_screen.mode() == Mode::Import)
        groupAddButton();
}

// --- Group add and import ------------------------------------------------------------------------------------------

void DanceAdding::groupAddButton()
{
    Prompts& prompts = m_screen.services().prompts;
    // continueGroupAdd clears this mark only when it goes on to start the run, so a press that
    // ended at one of the questions can be repeated for the same directory.
    if (!m_directoryChanged) {
        prompts.message(AddingTexts::alreadyAddedDirectory());
        return;
    }
    // A country of blanks counts as none. The question comes only in that case, and a No ends the
    // press before anything is listed or added.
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
    // Generation and directory are copied at the press: the worker reads its own copy instead of
    // the screen, and the answer can tell whether the screen was closed or reopened meanwhile.
    const int generation = m_generation;
    m_listing = true;
    runOffThread<int>(
        this, [directory] { return static_cast<int>(MusicFolder::files(directory).size()); },
        [this, generation](const int& listed) {
            // Cleared before continueGroupAdd, so that the busy() test below reflects the run
            // alone. If the limit or the backup question stopped it, idle() is sent here; once a
            // run is going, runFinished sends it.
            m_listing = false;
            if (generation == m_generation)
                continueGroupAdd(listed);
            if (!busy())
                Q_EMIT idle();
        });
}

void DanceAdding::continueGroupAdd(int listedFiles)
{
    const DanceEditServices& s = m_screen.services();
    // Every listed file counts as a new dance, even one the table may already have. Reaching the
    // limit exactly is allowed: with room for 10 more, 10 files pass and 11 are refused.
    if (s.session.dances().count() + listedFiles > DanceTable::MaxDances) {
        s.prompts.message(AddingTexts::groupLimit());
        return;
    }
    if (!m_backupAsked) {
        // Marked before asking: a No ends this press, but the next one goes on without the
        // question. Only a new opening makes it come up again.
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
    // Worked out before the signals go out, because their receivers may change the screen. An
    // import that added nothing leaves the screen open.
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
        // Yes means the user wants to stay, hence the negation: Yes returns false and keeps the
        // screen open, No lets it close.
        if (!m_screen.danceAdded())
            return !prompts.askYesNo(AddingTexts::noDancesAddedQuestion());
        if (m_single->fileChosenNotAdded())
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
