/*
 * Keeps the state that the maintenance screen's modes share and takes it through opening, editing
 * and closing, while DanceUpdate and DanceAdding do the work of their modes. An open call first
 * closes a screen that is still open, then beginMode saves the main window's selection and copies
 * its lists, and the mode's helper takes over. Both ways of closing meet in finishClosing, which
 * sorts and writes the table, rebuilds the selector's lists and puts the saved selection back. Its
 * order matters, since the sort changes table indexes that others may hold. A refusal or a
 * cancelled write leaves the screen open.
 */
#include "maintenance/danceeditscreen.h"

#include "audio/audioengine.h"
#include "database/dancetable.h"
#include "maintenance/danceadding.h"
#include "maintenance/danceupdate.h"
#include "platform/clock.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "selector/selector.h"
#include "selector/selectorlists.h"
#include "session/session.h"
#include "settings/settings.h"
#include "settings/settingsline.h"

#include <algorithm>
#include <cmath>

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// Every entry trimmed, and an entry equal to the next one (letter case
// aside) left out.
QStringList tidied(const QStringList& list)
{
    QStringList out;
    out.reserve(list.size());
    for (const QString& entry : list) {
        const QString trimmed = entry.trimmed();
        // Only neighbours are compared, and the first spelling stays: "Austria ", "austria",
        // "Peru" gives "Austria", "Peru", while "Austria", "Peru", "austria" keeps all three. A
        // blank entry becomes an empty one and is kept.
        if (!out.isEmpty() && out.last().compare(trimmed, Qt::CaseInsensitive) == 0)
            continue;
        out.append(trimmed);
    }
    return out;
}

} // namespace

bool DanceEditScreen::isRegionEntry(const QString& entry)
{
    // The leading blank is the only thing that tells a region from a country, so trimming a region
    // would turn it into a country.
    return entry.startsWith(QLatin1Char(' '));
}

bool DanceEditScreen::containsIgnoringCase(const QStringList& list, const QString& text)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const QString& entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
}

QString DanceEditScreen::cannotAddMessage()
{
    return QStringLiteral("Cannot add dances until .ini file is set up.") + LineBreak + LineBreak +
           QStringLiteral("Choose Options/Setup Screen");
}

DanceEditScreen::DanceEditScreen(DanceEditServices services, QObject* parent)
    : QObject(parent)
    , m_s(services)
    , m_notice(std::make_unique<Notices>(services.timers))
{
    // Both helpers get a reference to this screen, so they are made in the body, once the services
    // and the notice are in place.
    m_update = std::make_unique<DanceUpdate>(*this);
    m_adding = std::make_unique<DanceAdding>(*this);
    connect(m_notice.get(), &Notices::changed, this, [this] {
        // While the screen shows its own notice, the main window's frame stays hidden.
        m_s.notices.setOtherScreenNoticeShowing(isOpen() && m_notice->visible());
        Q_EMIT changed();
    });
    // The common notice timer hides every screen's notice, this one's too.
    connect(&m_s.notices, &Notices::noticeTimerFired, m_notice.get(), [this] {
        // A busy notice outlasts the common timer and stays until noticeOff is called for it.
        if (m_notice->visible() && !m_notice->busy())
            m_notice->noticeOff();
    });
    connect(m_update.get(), &DanceUpdate::changed, this, &DanceEditScreen::changed);
    connect(m_adding.get(), &DanceAdding::changed, this, &DanceEditScreen::changed);
}

DanceEditScreen::~DanceEditScreen() = default;

// --- Opening ----------------------------------------------------------------

bool DanceEditScreen::databaseReady() const
{
    return m_s.session.databaseOpened();
}

bool DanceEditScreen::closeForReopen()
{
    if (!isOpen())
        return true;
    // Takes the close box's way, so the adding modes don't ask their questions here. False means
    // that the update refused or the write was cancelled, and the open call gives up with the old
    // mode still in place.
    return closeBox();
}

// To be called only after closeForReopen: there is one set of saved main window state, and closing
// must have restored it before it is saved afresh here.
void DanceEditScreen::beginMode(Mode mode)
{
    m_mode = mode;
    m_edited = nullptr;
    m_danceAdded = false;
    m_blankWarningGiven = false;
    m_chosenFile.clear();
    m_prompt.clear();
    m_promptDone = false;
    m_notice->noticeOff();
    saveMainWindowState();
    fillLists();
    // Set directly, because setDirectory would report a change to DanceAdding in group add, before
    // that mode has been opened.
    m_directory = m_s.paths.folderToNative(m_s.settings.addFolder(m_s.session.database()));
}

bool DanceEditScreen::openSingleAdd()
{
    if (!databaseReady()) {
        m_s.prompts.message(cannotAddMessage());
        return false;
    }
    if (!closeForReopen())
        return false;
    beginMode(Mode::SingleAdd);
    m_boxes = Boxes{};
    m_boxes.name = QStringLiteral("Dance Name");
    m_working = DanceRecord();
    applyDefaults();
    // Comes after applyDefaults because it empties the country, choreographer and year texts
    // again.
    m_adding->openSingle();
    Q_EMIT opened();
    Q_EMIT changed();
    return true;
}

bool DanceEditScreen::openGroupAdd()
{
    if (!databaseReady()) {
        m_s.prompts.message(cannotAddMessage());
        return false;
    }
    if (!closeForReopen())
        return false;
    beginMode(Mode::GroupAdd);
    m_boxes = Boxes{};
    m_working = DanceRecord();
    applyDefaults();
    m_adding->openGroup();
    Q_EMIT opened();
    Q_EMIT changed();
    return true;
}

bool DanceEditScreen::openImport(const QStringList& nativePaths, DropTarget target, int row)
{
    if (!databaseReady()) {
        m_s.prompts.message(cannotAddMessage());
        return false;
    }
    if (!closeForReopen())
        return false;
    beginMode(Mode::Import);
    m_boxes = Boxes{};
    m_working = DanceRecord();
    applyDefaults();
    // Imported dances come from another land until the user says otherwise.
    const QString mars = QStringLiteral("Mars");
    // Added only if missing in any letter case, so a list that already has "MARS" gets no second
    // entry.
    if (!containsIgnoringCase(m_countries, mars))
        m_countries.append(mars);
    m_boxes.country = mars;
    // The record must match the box: groupAddButton looks at the record's Country, and with it
    // filled an import starts without the country question.
    m_working.Country = mars;
    m_boxes.choreographer = QStringLiteral(" ");
    m_working.Choreographer = QStringLiteral(" ");
    m_adding->openImport(nativePaths, static_cast<int>(target), row);
    Q_EMIT opened();
    Q_EMIT changed();
    return true;
}

bool DanceEditScreen::openUpdate(int foundPosition)
{
    const FoundList& found = m_s.selector.dancesSelected();
    // Checked before the open screen is closed, so a position outside the list leaves that screen
    // alone.
    if (foundPosition < 0 || foundPosition >= found.count())
        return false;
    if (!closeForReopen())
        return false;
    beginMode(Mode::Update);
    if (!m_update->open(foundPosition)) {
        // beginMode has already set the mode, so a failed open must take it back. No closed() is
        // sent, as opened() never was.
        m_mode = Mode::Closed;
        m_s.notices.setOtherScreenNoticeShowing(false);
        return false;
    }
    Q_EMIT opened();
    Q_EMIT changed();
    return true;
}

void DanceEditScreen::saveMainWindowState()
{
    m_saved.criteria = m_s.selector.criteria();
    m_saved.searchText = m_s.selector.searchText();
    m_saved.searchSubstrings = m_s.selector.searchSubstrings();
    m_saved.top = m_s.selector.top();
}

void DanceEditScreen::fillLists()
{
    m_countries.clear();
    m_regions.clear();
    // The selector keeps countries and regions in one list. They are parted here, without the
    // "all" entry, and joined again in rebuildMainLists.
    for (const QString& entry : m_s.selector.countryEntries()) {
        if (isRegionEntry(entry)) {
            if (entry != QLatin1String(SelectionCriteria::AllCountries))
                m_regions.append(entry);
        } else {
            m_countries.append(entry);
        }
    }
    m_choreographers.clear();
    for (const QString& entry : m_s.selector.choreographerEntries()) {
        if (entry != QLatin1String(SelectionCriteria::AllChoreographers))
            m_choreographers.append(entry);
    }
}

QString DanceEditScreen::caption() const
{
    switch (m_mode) {
    case Mode::SingleAdd:
        return QStringLiteral("Add individual dances");
    case Mode::GroupAdd:
        return QStringLiteral("Add all the new dances in selected directory");
    case Mode::Import:
        return QStringLiteral("Import Multiple Selected");
    case Mode::Update:
        return QStringLiteral("Update a dance");
    case Mode::Closed:
        break;
    }
    return QString();
}

int DanceEditScreen::background() const
{
    switch (m_mode) {
    case Mode::SingleAdd:
        return 0x80FF80;
    case Mode::GroupAdd:
    case Mode::Import:
        return 0x80FFFF;
    case Mode::Update:
        return 0xFFC0C0;
    case Mode::Closed:
        break;
    }
    return 0xFFFFFF;
}

// --- Prompt, lists of files -------------------------------------------------------

void DanceEditScreen::setPrompt(const QString& text, bool done)
{
    m_prompt = text;
    m_promptDone = done;
    Q_EMIT changed();
}

void DanceEditScreen::setDirectory(const QString& nativeDirectory)
{
    // The same directory must not count as a change, or directoryChanged would let a group add run
    // over it a second time.
    if (nativeDirectory == m_directory)
        return;
    m_directory = nativeDirectory;
    // The choice is a bare file name, which would mean a different file in the new directory.
    m_chosenFile.clear();
    if (m_mode == Mode::GroupAdd)
        m_adding->directoryChanged();
    Q_EMIT changed();
}

void DanceEditScreen::chooseFile(const QString& fileName)
{
    m_chosenFile = fileName;
    if (m_mode == Mode::Update)
        m_update->fileChosen(fileName);
    else if (m_mode == Mode::SingleAdd)
        m_adding->fileChosen(fileName);
    Q_EMIT changed();
}

void DanceEditScreen::setChosenFileQuietly(const QString& fileName)
{
    // Unlike chooseFile, this doesn't tell the mode, so a file can be shown as chosen without the
    // mode acting on it.
    m_chosenFile = fileName;
    Q_EMIT changed();
}

void DanceEditScreen::setDirectoryQuietly(const QString& nativeDirectory)
{
    // Unlike setDirectory, this keeps the chosen file and doesn't mark the directory as new for a
    // group add.
    m_directory = nativeDirectory;
    Q_EMIT changed();
}

void DanceEditScreen::markDanceAdded()
{
    m_danceAdded = true;
}

// --- Closing ----------------------------------------------------------------

void DanceEditScreen::closeButton()
{
    if (!isOpen())
        return;
    m_notice->noticeOff();
    if (m_mode == Mode::Update) {
        if (!m_update->beforeClose(false))
            return;
    } else if (!m_adding->mayClose()) {
        return;
    }
    finishClosing();
}

bool DanceEditScreen::closeBox()
{
    if (!isOpen())
        return true;
    // The adding modes are not asked through mayClose, so this closes even during a run; the
    // closed() signal then makes DanceAdding cancel it.
    if (m_mode == Mode::Update && !m_update->beforeClose(true))
        return false;
    return finishClosing();
}

void DanceEditScreen::enterKey()
{
    if (m_mode == Mode::GroupAdd) {
        m_adding->addButton();
        return;
    }
    closeButton();
    Q_EMIT searchFocusRequested();
}

void DanceEditScreen::backup()
{
    if (m_s.makeBackup)
        m_s.makeBackup(*m_notice);
}

bool DanceEditScreen::finishClosing()
{
    // Asked before the sort, so a refusal stops the closing while the table is still in its old
    // order.
    if (m_mode == Mode::Update && !m_update->tagOnClose())
        return false;
    m_notice->noticeOff();
    DanceTable& table = m_s.session.dances();
    table.sortByName();
    // Written after the sort, so the database is saved in name order. Without a writeDatabase
    // callback the closing simply goes on, and of the results only FailedCancel keeps the screen
    // open.
    if (m_s.writeDatabase && m_s.writeDatabase(true) == DatabaseWriter::Result::FailedCancel) {
        // The sort stays: whoever keeps table indexes must look again.
        m_s.session.notifyDancesReset();
        if (m_mode == Mode::Update)
            m_update->tableReordered();
        Q_EMIT changed();
        return false;
    }
    m_s.session.notifyDancesReset();
    m_s.selector.ApplySelection();
    // The selection is applied again afterwards, so that it is made with the lists just set.
    rebuildMainLists();
    m_s.selector.ApplySelection();
    // Playback goes on only if the sequencer has been started; a missing callback counts as not
    // started.
    if (!(m_s.sequencerStarted && m_s.sequencerStarted()))
        m_s.engine.stop();
    // A list that fits the visible rows needs no scrolling. Otherwise the old position is capped:
    // a saved top of 40 with a maxTop of 25 gives 25.
    if (m_s.selector.foundCount() > Selector::RowCount)
        m_s.selector.setTop(std::min(m_saved.top, m_s.selector.maxTop()));
    m_blankWarningGiven = false;
    // Read before the search text is touched, since setting "a" may replace it. Passing through
    // "a" makes the second call a real change of text, unless the jump text is "a" itself.
    const QString jumpText = m_s.selector.lastJumpText();
    m_s.selector.setSearchText(QStringLiteral("a"));
    m_s.selector.setSearchText(jumpText);
    restoreMainWindowState();
    if (!m_s.selector.rowDance(0))
        m_s.selector.superClear();
    // Set before the signals go out, so their receivers already find the screen closed.
    // DanceAdding answers closed() by dropping pending answers and cancelling its run.
    m_mode = Mode::Closed;
    m_edited = nullptr;
    m_s.notices.setOtherScreenNoticeShowing(false);
    Q_EMIT closed();
    Q_EMIT changed();
    Q_EMIT searchFocusRequested();
    return true;
}

void DanceEditScreen::rebuildLists()
{
    m_s.selector.ApplySelection();
    rebuildMainLists();
    m_s.selector.ApplySelection();
}

void DanceEditScreen::rebuildMainLists()
{
    // The tidied lists are stored back, so that the pick lists and the selector get the same
    // spellings.
    m_countries = tidied(m_countries);
    m_choreographers = tidied(m_choreographers);
    PickLists& picks = m_s.session.pickLists();
    for (const QString& country : m_countries)
        picks.addCountry(country);
    for (const QString& choreographer : m_choreographers)
        picks.addChoreographer(choreographer);
    // Regions are passed on untrimmed, because isRegionEntry knows them by their leading blank.
    QStringList regions;
    for (const QString& region : m_regions)
        regions.append(region);
    m_s.selector.setLists(SelectorLists::countryEntries(m_countries, regions),
                          SelectorLists::choreographerEntries(m_choreographers));
}

void DanceEditScreen::restoreMainWindowState()
{
    SelectionCriteria saved = m_saved.criteria;
    // A saved slider value above the maximum raises the maximum; one below
    // the minimum gives the minimum.
    const int top = std::max(saved.yearFrom, saved.yearTo);
    // Has to come before restoreChoices, so the saved years fit the bounds: with a maximum of 2020
    // and a saved yearTo of 2024, the maximum becomes 2024.
    if (top > m_s.selector.yearMaximum())
        m_s.selector.setYearBounds(m_s.selector.yearMinimum(), top);
    m_s.selector.restoreChoices(saved, m_saved.searchSubstrings);
    if (m_s.selector.searchText() != m_saved.searchText)
        m_s.selector.setSearchText(m_saved.searchText);
}
