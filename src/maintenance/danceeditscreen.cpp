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

QString formatNumber(double value)
{
    // Ten significant digits: 100 x (1.05 - 1) shows as "5", not as the
    // binary fraction's tail.
    return QString::number(value, 'g', 10);
}

// Dates are kept as UTC wall times, as the loader reads them.
QDateTime dateOnly(QDate date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

bool isRegionEntry(const QString& entry)
{
    return entry.startsWith(QLatin1Char(' '));
}

bool containsIgnoringCase(const QStringList& list, const QString& text)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const QString& entry) { return entry.compare(text, Qt::CaseInsensitive) == 0; });
}

// Every entry trimmed, and an entry equal to the next one (letter case
// aside) left out.
QStringList tidied(const QStringList& list)
{
    QStringList out;
    out.reserve(list.size());
    for (const QString& entry : list) {
        const QString trimmed = entry.trimmed();
        if (!out.isEmpty() && out.last().compare(trimmed, Qt::CaseInsensitive) == 0)
            continue;
        out.append(trimmed);
    }
    return out;
}

} // namespace

QString DanceEditScreen::cannotAddMessage()
{
    return QStringLiteral("Cannot add dances until .ini file is set up.") + LineBreak + LineBreak +
           QStringLiteral("Choose Options/Setup Screen");
}

QString DanceEditScreen::regionWarning()
{
    return QStringLiteral(
        "Warning!  You should select a country, not a region.  If you leave this selection, this dance will only "
        "show up in country searches where the entire region is selected.  It may not show up at all if you change "
        "the region definition on the hierarchy form");
}

QString DanceEditScreen::speedTooFastMessage()
{
    return QStringLiteral("Speed is too fast.  We will set to +20%, but if that's in error, set to 0.");
}

QString DanceEditScreen::speedTooSlowMessage()
{
    return QStringLiteral("Speed is extraordinarily slow.  We will set to -19.8% (lowest acceptable value), but if "
                          "your negative value was in error, set to 0.");
}

QString DanceEditScreen::durationText(double seconds)
{
    if (!(seconds > 0))
        return QStringLiteral("0:00");
    const auto whole = static_cast<long long>(std::floor(seconds + 0.5));
    return QString::number(whole / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

DanceEditScreen::DanceEditScreen(DanceEditServices services, QObject* parent)
    : QObject(parent)
    , m_s(services)
    , m_notice(std::make_unique<Notices>(services.timers))
{
    m_update = std::make_unique<DanceUpdate>(*this);
    m_adding = std::make_unique<DanceAdding>(*this);
    connect(m_notice.get(), &Notices::changed, this, [this] {
        // While the screen shows its own notice, the main window's frame stays hidden.
        m_s.notices.setOtherScreenNoticeShowing(isOpen() && m_notice->visible());
        Q_EMIT changed();
    });
    // The common notice timer hides every screen's notice, this one's too.
    connect(&m_s.notices, &Notices::noticeTimerFired, m_notice.get(), [this] {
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
    return closeBox();
}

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
    if (!containsIgnoringCase(m_countries, mars))
        m_countries.append(mars);
    m_boxes.country = mars;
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
    if (foundPosition < 0 || foundPosition >= found.count())
        return false;
    if (!closeForReopen())
        return false;
    beginMode(Mode::Update);
    if (!m_update->open(foundPosition)) {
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

// --- The working record -------------------------------------------------------

void DanceEditScreen::showRecord(const DanceRecord& record)
{
    m_working = record;
    m_boxes.name = record.DisplayName;
    m_boxes.nameTooltip = record.Filename;
    m_boxes.lastPlayed = record.LastPlayed.date().toString(QStringLiteral("M/d/yyyy"));
    const QDate taught = record.LastTaught.date();
    m_boxes.month = QString::number(taught.month());
    m_boxes.day = QString::number(taught.day());
    m_boxes.year = QString::number(taught.year());
    m_boxes.speed = formatNumber((record.Speed - 1) * 100);
    m_boxes.volume = QString::number(record.Volume);
    m_boxes.yearReleased = QString::number(record.Year);
    m_boxes.country = record.Country;
    m_boxes.choreographer = record.Choreographer;
    m_boxes.comment = record.Comment;
    m_boxes.duration = durationText(record.Duration);
    Q_EMIT changed();
}

void DanceEditScreen::applyDefaults()
{
    m_working.Type = 1;
    m_working.Complexity = 1;
    m_working.Energy = 1;
    m_working.Style = 0;
    m_working.Preferred = 0;
    m_working.Repertoire = 0;
    m_working.LastTaught = DanceRecord::neverDate();
    m_working.Comment.clear();
    m_working.Speed = 1.0;
    m_working.Volume = -1200;
    m_boxes.month = QStringLiteral("1");
    m_boxes.day = QStringLiteral("1");
    m_boxes.year = QStringLiteral("1900");
    m_boxes.comment.clear();
    m_boxes.speed = QStringLiteral("0");
    m_boxes.volume = QStringLiteral("-1200");
    Q_EMIT changed();
}

void DanceEditScreen::setDuration(double seconds)
{
    m_working.Duration = seconds;
    if (m_edited)
        m_edited->Duration = seconds;
    m_boxes.duration = durationText(seconds);
    Q_EMIT changed();
}

void DanceEditScreen::setNameBox(const QString& text)
{
    m_boxes.name = text;
    Q_EMIT changed();
}

void DanceEditScreen::setNameText(const QString& text)
{
    m_boxes.name = text;
    m_working.DisplayName = text;
}

void DanceEditScreen::setNameTooltip(const QString& fileName)
{
    m_boxes.nameTooltip = fileName;
    Q_EMIT changed();
}

void DanceEditScreen::setDisplayName(const QString& name)
{
    write([&](DanceRecord& r) { r.DisplayName = name; });
}

template <typename Write> void DanceEditScreen::write(Write&& writeField)
{
    writeField(m_working);
    if (m_edited)
        writeField(*m_edited);
    Q_EMIT changed();
}

// --- The attribute editors ------------------------------------------------------

void DanceEditScreen::setComplexity(int complexity)
{
    if (complexity < 1 || complexity > 3)
        return;
    write([&](DanceRecord& r) { r.Complexity = static_cast<std::uint8_t>(complexity); });
}

void DanceEditScreen::setType(int type)
{
    if (type < 1 || type > 8)
        return;
    write([&](DanceRecord& r) { r.Type = static_cast<std::uint8_t>(type); });
}

void DanceEditScreen::setEnergy(int energy)
{
    if (energy < 1 || energy > 5)
        return;
    write([&](DanceRecord& r) { r.Energy = static_cast<std::uint8_t>(energy); });
}

void DanceEditScreen::setStyle(int style)
{
    if (style < 0 || style > 8)
        return;
    write([&](DanceRecord& r) { r.Style = static_cast<std::uint8_t>(style); });
}

void DanceEditScreen::setPreferred(bool preferred)
{
    write([&](DanceRecord& r) { r.Preferred = preferred ? 1 : 0; });
}

void DanceEditScreen::setRepertoireBox(int bit, bool ticked)
{
    if (bit < 0 || bit > 7)
        return;
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    std::uint8_t value = m_working.Repertoire;
    value = ticked ? static_cast<std::uint8_t>(value | mask) : static_cast<std::uint8_t>(value & ~mask);
    write([&](DanceRecord& r) { r.Repertoire = value; });
}

std::uint8_t DanceEditScreen::repertoireValue() const
{
    return m_working.Repertoire;
}

void DanceEditScreen::setComment(const QString& text)
{
    m_boxes.comment = text;
    write([&](DanceRecord& r) { r.Comment = text; });
}

void DanceEditScreen::setChoreographerText(const QString& text)
{
    m_boxes.choreographer = text;
    write([&](DanceRecord& r) { r.Choreographer = text; });
}

void DanceEditScreen::choreographerLeft()
{
    const QString trimmed = m_boxes.choreographer.trimmed();
    m_boxes.choreographer = trimmed;
    write([&](DanceRecord& r) { r.Choreographer = trimmed; });
    if (!trimmed.isEmpty() && !containsIgnoringCase(m_choreographers, trimmed))
        m_choreographers.append(trimmed);
    Q_EMIT changed();
}

void DanceEditScreen::setCountryText(const QString& text)
{
    m_boxes.country = text;
    const QString trimmed = text.trimmed();
    write([&](DanceRecord& r) { r.Country = trimmed; });
}

void DanceEditScreen::chooseCountry(const QString& entry)
{
    m_boxes.country = entry;
    write([&](DanceRecord& r) { r.Country = entry; });
    if (isRegionEntry(entry))
        m_s.prompts.message(regionWarning());
}

void DanceEditScreen::countryLeft()
{
    const QString trimmed = m_boxes.country.trimmed();
    m_boxes.country = trimmed;
    write([&](DanceRecord& r) { r.Country = trimmed; });
    addCountry(trimmed);
    Q_EMIT changed();
}

void DanceEditScreen::addCountry(const QString& country)
{
    const QString trimmed = country.trimmed();
    if (!trimmed.isEmpty() && !containsIgnoringCase(m_countries, trimmed))
        m_countries.append(trimmed);
}

void DanceEditScreen::setYearText(const QString& text)
{
    m_boxes.yearReleased = text;
    const double year = std::clamp(std::trunc(SettingsLine::leadingNumber(text)), 0.0, 16000.0);
    write([&](DanceRecord& r) { r.Year = static_cast<std::int16_t>(year); });
}

void DanceEditScreen::setDateBoxes(const QString& month, const QString& day, const QString& year)
{
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    if (!date.isValid()) {
        today();
        return;
    }
    m_boxes.month = month;
    m_boxes.day = day;
    m_boxes.year = year;
    write([&](DanceRecord& r) { r.LastTaught = dateOnly(date); });
}

void DanceEditScreen::today()
{
    const QDate date = m_s.clock.today();
    m_boxes.month = QString::number(date.month());
    m_boxes.day = QString::number(date.day());
    m_boxes.year = QString::number(date.year());
    write([&](DanceRecord& r) { r.LastTaught = dateOnly(date); });
}

void DanceEditScreen::setSpeedText(const QString& text)
{
    m_boxes.speed = text;
    double v = SettingsLine::leadingNumber(text);
    if (v > 20) {
        m_s.prompts.message(speedTooFastMessage());
        m_boxes.speed = QStringLiteral("20");
        v = 20;
    } else if (v <= -20) {
        m_s.prompts.message(speedTooSlowMessage());
        m_boxes.speed = QStringLiteral("-19.8");
        v = -19.8;
    }
    const double factor = 1 + v / 100;
    write([&](DanceRecord& r) { r.Speed = factor; });
    if (m_mode == Mode::Update && m_update->listening() && (m_boxes.name == m_update->listenName() || playerIdle()))
        m_s.engine.setTempo(factor);
}

void DanceEditScreen::setVolumeText(const QString& text)
{
    m_boxes.volume = text;
    // An empty box or a sign alone is no value yet: a dance playing in the
    // Program must not jump to full volume while the number is typed.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("+")) {
        Q_EMIT changed();
        return;
    }
    const auto volume =
        static_cast<std::int16_t>(std::clamp(std::trunc(SettingsLine::leadingNumber(text)), -4000.0, 0.0));
    write([&](DanceRecord& r) { r.Volume = volume; });
    if (m_mode != Mode::Update || !m_edited)
        return;
    if (playerIdle() || m_s.engine.fileName() == m_s.paths.toNative(m_edited->Folder, m_edited->Filename))
        m_s.engine.setVolume(volume);
}

bool DanceEditScreen::playerIdle() const
{
    const auto activity = m_s.engine.activity();
    return activity != AudioEngine::Activity::Playing && activity != AudioEngine::Activity::Stalled &&
           activity != AudioEngine::Activity::Paused;
}

bool DanceEditScreen::playerPlaying() const
{
    const auto activity = m_s.engine.activity();
    return activity == AudioEngine::Activity::Playing || activity == AudioEngine::Activity::Stalled;
}

QString DanceEditScreen::typeCaption(int i) const
{
    return m_s.settings.typeCaption(m_s.session.database(), i);
}

int DanceEditScreen::typeColour(int i) const
{
    return m_s.settings.typeColour(m_s.session.database(), i);
}

QString DanceEditScreen::styleCaption(int i) const
{
    return m_s.settings.styleCaption(m_s.session.database(), i);
}

QString DanceEditScreen::repertoireCaption(int i) const
{
    return m_s.settings.repertoireCaption(m_s.session.database(), i);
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
    if (nativeDirectory == m_directory)
        return;
    m_directory = nativeDirectory;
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
    m_chosenFile = fileName;
    Q_EMIT changed();
}

void DanceEditScreen::setDirectoryQuietly(const QString& nativeDirectory)
{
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
    if (m_mode == Mode::Update && !m_update->tagOnClose())
        return false;
    m_notice->noticeOff();
    DanceTable& table = m_s.session.dances();
    table.sortByName();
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
    rebuildMainLists();
    m_s.selector.ApplySelection();
    if (!(m_s.sequencerStarted && m_s.sequencerStarted()))
        m_s.engine.stop();
    if (m_s.selector.foundCount() > Selector::RowCount)
        m_s.selector.setTop(std::min(m_saved.top, m_s.selector.maxTop()));
    m_blankWarningGiven = false;
    const QString jumpText = m_s.selector.lastJumpText();
    m_s.selector.setSearchText(QStringLiteral("a"));
    m_s.selector.setSearchText(jumpText);
    restoreMainWindowState();
    if (!m_s.selector.rowDance(0))
        m_s.selector.superClear();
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
    m_countries = tidied(m_countries);
    m_choreographers = tidied(m_choreographers);
    PickLists& picks = m_s.session.pickLists();
    for (const QString& country : m_countries)
        picks.addCountry(country);
    for (const QString& choreographer : m_choreographers)
        picks.addChoreographer(choreographer);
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
    if (top > m_s.selector.yearMaximum())
        m_s.selector.setYearBounds(m_s.selector.yearMinimum(), top);
    m_s.selector.restoreChoices(saved, m_saved.searchSubstrings);
    if (m_s.selector.searchText() != m_saved.searchText)
        m_s.selector.setSearchText(m_saved.searchText);
}
