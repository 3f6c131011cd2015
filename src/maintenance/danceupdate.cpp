/*
 * Edits a dance of the table in place and moves between dances of the table or of a copied list of
 * found names. show() makes m_current the edited record and takes the undo copy; leave() must
 * succeed before another dance is shown, since it settles the final name and carries it on. Name
 * edits reach the record at once and queue, holder and playlist entries where followName() allows,
 * while the tabs and favorites jobs wait until the dance is left. Length measuring and loading for
 * listening answer later, so tokens let stale answers be dropped.
 */
#include "maintenance/danceupdate.h"

#include "audio/audioengine.h"
#include "audio/filelength.h"
#include "database/dancetable.h"
#include "database/entrykind.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/duplicatetags.h"
#include "maintenance/favoritesrename.h"
#include "maintenance/renameormove.h"
#include "maintenance/tabsrename.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "platform/timers.h"
#include "queue/holder.h"
#include "queue/programqueue.h"
#include "selector/selector.h"
#include "session/session.h"
#include "settings/settings.h"

#include <QFutureWatcher>
#include <QPromise>

#include <algorithm>
#include <memory>
#include <span>

namespace {

// Blank after the leading blanks are removed.
bool isBlankName(const QString& text)
{
    // An empty text counts as blank too, since all_of holds when there are no characters. A tab
    // does not count as a blank.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

// A snapshot of names rather than of records, so the screen's found list keeps its order and
// positions until refill() replaces it.
QStringList namesOf(const FoundList& found)
{
    QStringList names;
    names.reserve(found.count());
    for (const DanceRecord& record : found)
        names.append(record.DisplayName);
    return names;
}

// The fields a database line holds but Duration: what Undo puts back.
void restoreUndoFields(DanceRecord& dance, const DanceRecord& undo)
{
    dance.DisplayName = undo.DisplayName;
    dance.Filename = undo.Filename;
    dance.Folder = undo.Folder;
    dance.Speed = undo.Speed;
    dance.Volume = undo.Volume;
    dance.Country = undo.Country;
    dance.Complexity = undo.Complexity;
    dance.Type = undo.Type;
    dance.Energy = undo.Energy;
    dance.LastPlayed = undo.LastPlayed;
    dance.Choreographer = undo.Choreographer;
    dance.Year = undo.Year;
    dance.Style = undo.Style;
    dance.LastTaught = undo.LastTaught;
    dance.Repertoire = undo.Repertoire;
    dance.Preferred = undo.Preferred;
    dance.Comment = undo.Comment;
}

// Used when a plain file is played, because then no dance record supplies a Volume.
constexpr int ListenVolumeForFiles = -120;

// Runs `job` on a thread of `pool`; the future carries its result.
template <typename T, typename Job> QFuture<T> runOn(QThreadPool& pool, Job job)
{
    // QPromise can be moved but not copied; the shared pointer keeps the lambda copyable, as a
    // std::function needs.
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    pool.start([promise, job = std::move(job)]() mutable {
        // The result goes in before finish(), because the watchers read result() as soon as they
        // hear that the future is finished.
        promise->addResult(job());
        promise->finish();
    });
    return future;
}

} // namespace

QString DanceUpdate::leftBlankMessage()
{
    return QStringLiteral("Dance name had been left blank. Update canceled");
}

QString DanceUpdate::closeBlankMessage()
{
    return QStringLiteral("Dance Name is blank--can't save current dance. Undoing changes to this dance");
}

QString DanceUpdate::removeBlankMessage()
{
    return QStringLiteral("Dance name is blank--no dance to delete. Undoing changes to this dance");
}

QString DanceUpdate::noLongerExistsMessage()
{
    return QStringLiteral("Dance no longer exists -- cannot delete dance");
}

QString DanceUpdate::removeQuestion()
{
    return QStringLiteral("Are you sure you want to remove this dance?");
}

QString DanceUpdate::canceledMessage()
{
    return QStringLiteral("Operation canceled at your request");
}

QString DanceUpdate::removedMessage()
{
    return QStringLiteral("Dance has been removed");
}

QString DanceUpdate::cannotListenMessage()
{
    return QStringLiteral("Cannot listen to a file while another dance is playing");
}

QString DanceUpdate::selectFileMessage()
{
    return QStringLiteral("Select a dance in the File Selector");
}

QString DanceUpdate::cannotPlayMessage()
{
    return QStringLiteral("Cannot play file");
}

DanceUpdate::DanceUpdate(DanceEditScreen& screen, QObject* parent)
    : QObject(parent)
    , m_screen(screen)
    , m_endCheck(screen.services().timers.create(QStringLiteral("listenEndCheck")))
{
    // A single thread makes the file jobs run in the order they were queued. Renaming A to B and
    // then B to C depends on this, as the second job looks for the name the first one wrote.
    m_fileJobs.setMaxThreadCount(1);
    m_endCheck->setInterval(1000);
    m_endCheck->setOnTimeout([this] { endCheck(); });
    connect(&m_screen, &DanceEditScreen::closed, this, &DanceUpdate::reset);
}

DanceUpdate::~DanceUpdate()
{
    // Queued renames are run to their end before the object goes. The jobs hold copies of their
    // texts and do not use this object.
    m_fileJobs.waitForDone();
}

DanceTable& DanceUpdate::table() const
{
    return m_screen.services().session.dances();
}

// The pointer leads into the table's own storage, so it must be fetched again after records are
// added, erased or reordered. An index outside the table gives null.
DanceRecord* DanceUpdate::currentDance() const
{
    if (m_current < 0 || m_current >= table().count())
        return nullptr;
    return &table()[m_current];
}

// Compares addresses, not names: the record the screen edits must be the very one m_current points
// to. After open() on a dance without a file name, or after the record is erased, m_current alone
// is not enough.
bool DanceUpdate::shown() const
{
    return m_screen.mode() == DanceEditScreen::Mode::Update && currentDance() != nullptr &&
           m_screen.editedDance() == currentDance();
}

// Forgets the dance and makes outstanding answers stale by raising the tokens. A load still on its
// way then cannot start playing. The engine itself is not stopped here; that is stop()'s work.
void DanceUpdate::reset()
{
    m_current = -1;
    m_found.clear();
    m_foundPos = 0;
    m_foundIndexOfCurrent = -1;
    m_closingName.clear();
    ++m_measureToken;
    if (m_listening) {
        ++m_listenToken;
        m_listening = false;
        m_endCheck->setEnabled(false);
    }
}

// --- Opening and showing ------------------------------------------------------------------------

bool DanceUpdate::open(int foundPosition)
{
    const FoundList& found = m_screen.services().selector.dancesSelected();
    if (foundPosition < 0 || foundPosition >= found.count())
        return false;
    const QString name = found[foundPosition].DisplayName;
    if (isBlankName(name))
        return false;
    // An index at or past the table's count means that no dance has the name.
    const int index = table().FindDanceByName(name);
    if (index >= table().count())
        return false;
    // Comes after the checks, so a refused open() leaves the present state alone.
    reset();
    m_found = namesOf(found);
    m_foundPos = foundPosition;
    m_current = index;
    m_editedSinceRefill = false;
    // A dance lacking a name or a file becomes current without being shown, and open() still
    // returns true.
    if (!table()[index].DisplayName.isEmpty() && !table()[index].Filename.isEmpty())
        show();
    return true;
}

void DanceUpdate::show()
{
    // An index just past the end falls back to the last dance: with 10 dances, 10 becomes 9.
    if (m_current == table().count())
        m_current = table().count() - 1;
    DanceRecord* shownDance = currentDance();
    if (!shownDance)
        return;
    DanceRecord& d = *shownDance;
    // A measurement started for the dance shown before must not set its length on this one.
    ++m_measureToken;
    // Has to come before measure() and changed(), because shown() compares the screen's edited
    // dance with the current one.
    m_screen.setEditedDance(&d);
    m_screen.showRecord(d);
    // Measuring is started only while the player is idle; a stored length other than these two
    // values is taken as it is.
    if ((d.Duration == 0 || d.Duration == 180) && m_screen.playerIdle())
        measure();
    const PathMapper& paths = m_screen.services().paths;
    m_screen.setDirectoryQuietly(paths.folderToNative(d.Folder));
    m_screen.setChosenFileQuietly(d.Filename);
    // Undo goes back to the moment of this show(), not to the state when the screen was opened.
    m_undo = d;
    m_shownName = d.DisplayName;
    m_carriedName = d.DisplayName;
    m_entriesName = d.DisplayName;
    // Is -1 when the dance is not among the found ones, as can happen after stepping through the
    // table; setName() and undo() then leave m_found untouched.
    m_foundIndexOfCurrent = static_cast<int>(m_found.indexOf(d.DisplayName));
    m_screen.setNameTooltip(d.Filename);
    Q_EMIT changed();
}

// Measures on the global pool, so a slow file does not hold up the renames queued in m_fileJobs.
// The job gets only a copied path; the record is touched again only back in the watcher's slot.
void DanceUpdate::measure()
{
    const DanceRecord& d = dance();
    const QString folder = d.Folder;
    const QString file = d.Filename;
    const QString path = m_screen.services().paths.toNative(folder, file);
    // The token is read here but not raised: only showing, removing or resetting makes a running
    // measurement stale.
    const int token = m_measureToken;
    auto* watcher = new QFutureWatcher<double>(this);
    ++m_pending;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, token, folder, file] {
        watcher->deleteLater();
        // Counted down before the checks below, so a dropped result also ends its pending job.
        --m_pending;
        const double seconds = watcher->result();
        // Only the dance still shown takes the length: another one may be
        // on the screen by now.
        if (token != m_measureToken || !shown() || dance().Folder != folder || dance().Filename != file) {
            Q_EMIT changed();
            return;
        }
        m_screen.setDuration(seconds);
        Q_EMIT changed();
    });
    watcher->setFuture(
        runOn<double>(*QThreadPool::globalInstance(), [path] { return FileLength::measureSeconds(path); }));
}

// --- The name box -------------------------------------------------------------------------------

void DanceUpdate::nameEdited(const QString& text, bool hasFocus)
{
    if (!shown())
        return;
    m_screen.setNameTooltip(dance().Filename);
    // Text that arrives without the focus was not typed by the user, so it refreshes the tooltip
    // and changes no name.
    if (!hasFocus)
        return;
    m_screen.notice().noticeOff();
    m_screen.setNameBox(text);
    if (text == dance().DisplayName)
        return;
    // The record takes every keystroke's name, even one that is blank or already used; tag() and
    // the blank checks settle that when the dance is left.
    setName(text);
    m_editedSinceRefill = true;
    followName(text);
    Q_EMIT changed();
}

void DanceUpdate::nameKeyReleased(const QString& text)
{
    // Remembered even when nothing is shown. The comparison below makes this a second chance for
    // text that the record has not yet taken, and does nothing when nameEdited() already ran.
    m_lastTyped = text;
    if (shown() && text != dance().DisplayName)
        nameEdited(text, true);
}

// Keeps the record, the screen and the found list on one name. Without the last step, showFound()
// would search the table for the old name and close the screen.
void DanceUpdate::setName(const QString& name)
{
    dance().DisplayName = name;
    m_screen.setDisplayName(name);
    if (m_foundIndexOfCurrent >= 0 && m_foundIndexOfCurrent < m_found.size())
        m_found[m_foundIndexOfCurrent] = name;
}

bool DanceUpdate::namesOtherDance(const QString& text) const
{
    const auto& records = table().records();
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        // The current record is skipped, as it already carries the text being typed. Letter case
        // counts, so "Hora" and "hora" are different names.
        if (i != m_current && records[static_cast<size_t>(i)].DisplayName == text)
            return true;
    }
    return false;
}

// The dance's entries take `to` unless it would make them name something
// else: another dance (its entries would become indistinguishable from ours),
// a special entry such as "STOP", or a blank row. They then keep the last
// name that was their dance's alone, and the tag given on leaving brings
// them to the final name.
void DanceUpdate::followName(const QString& to)
{
    // With another dance named "Ma", typing "May", "Ma", "Max" leaves the entries at "May" during
    // the middle step, then renames them straight from "May" to "Max".
    if (to == m_entriesName || Entry::kindOf(to) != Entry::Kind::Dance || namesOtherDance(to))
        return;
    const DanceEditServices& s = m_screen.services();
    s.program.renameEntries(m_entriesName, to);
    s.holder.renameEntries(m_entriesName, to);
    if (s.playlist && s.playlist->editorShown())
        s.playlist->renameEntries(m_entriesName, to);
    // Set last, because the calls above still need the name that the entries carry now.
    m_entriesName = to;
}

// --- Leaving a dance --------------------------------------------------------------------------------

bool DanceUpdate::tag()
{
    if (!shown())
        return true;
    DanceRecord& d = dance();
    // The outcome holds either a refusal text or the name to use, which may differ from the one
    // typed.
    const TagOutcome outcome = TagDuplicateName(d.DisplayName, std::span<const DanceRecord>(table().records()),
                                                m_current, TagCaller::UpdateDance);
    if (outcome.refused()) {
        m_screen.services().prompts.message(outcome.refusal);
        return false;
    }
    if (outcome.name != d.DisplayName) {
        setName(outcome.name);
        m_screen.setNameBox(outcome.name);
    }
    // Needed even if the name was not altered: entries held back while typing catch up here.
    followName(d.DisplayName);
    return true;
}

void DanceUpdate::carryOver(bool tabsFirst)
{
    followName(dance().DisplayName);
    const QString to = dance().DisplayName;
    // Compares with the name the files were last given, not with the one at show(), so leaving
    // twice queues no second job.
    if (to == m_carriedName)
        return;
    const QString from = m_carriedName;
    // Moved on when the job is queued, not when it ends. Two quick renames A to B and B to C thus
    // queue the pairs (A, B) and (B, C).
    m_carriedName = to;
    const QString programDir = m_screen.services().programDir;
    auto* watcher = new QFutureWatcher<QStringList>(this);
    ++m_pending;
    // The messages are collected on the worker and shown here, back on this object's thread, in
    // the order the two steps ran.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        --m_pending;
        for (const QString& message : watcher->result())
            m_screen.services().prompts.message(message);
        Q_EMIT changed();
    });
    watcher->setFuture(runOn<QStringList>(m_fileJobs, [programDir, from, to, tabsFirst] {
        QStringList messages;
        const auto tabs = [&] {
            const QString message = TabsRename::run(programDir, from, to);
            if (!message.isEmpty())
                messages.append(message);
        };
        // The flag changes only the order of the two steps; both run in either case. Leaving for
        // another dance does the tabs first, closing does the favorites first.
        if (tabsFirst)
            tabs();
        const QString favorites = FavoritesRename::run(programDir, from, to);
        if (!favorites.isEmpty())
            messages.append(favorites);
        if (!tabsFirst)
            tabs();
        return messages;
    }));
}

// Blank check, tag, carry-over, repertoire, lists. False: the dance stays.
bool DanceUpdate::leave()
{
    if (!shown())
        return true;
    // The box is asked, not the record. A blank name brings the old values back and keeps the
    // dance on the screen.
    if (isBlankName(m_screen.boxes().name)) {
        m_screen.services().prompts.message(leftBlankMessage());
        undo();
        return false;
    }
    if (!tag())
        return false;
    // Must follow tag(), so that the files receive the final name and not one that is still to be
    // changed.
    carryOver(true);
    // The repertoire value is written to the record only here, so it has to happen before the
    // caller moves m_current.
    dance().Repertoire = m_screen.repertoireValue();
    m_screen.rebuildLists();
    return true;
}

void DanceUpdate::refill()
{
    m_found = namesOf(m_screen.services().selector.dancesSelected());
    m_editedSinceRefill = false;
    // The dance may have moved within the list or dropped out of it, so its place is looked up
    // again; m_foundPos stays as it was.
    m_foundIndexOfCurrent = shown() ? static_cast<int>(m_found.indexOf(dance().DisplayName)) : -1;
}

void DanceUpdate::refillIfEdited()
{
    if (m_editedSinceRefill)
        refill();
}

void DanceUpdate::previousInTable()
{
    // leave() works on the current dance and so runs before the index changes.
    if (!leave() || table().isEmpty())
        return;
    // Wraps at the start: with 5 dances, 0 leads to 4 and 3 leads to 2. No current dance (-1) also
    // leads to the last one.
    m_current = m_current <= 0 || m_current > table().count() ? table().count() - 1 : m_current - 1;
    show();
}

void DanceUpdate::nextInTable()
{
    if (!leave() || table().isEmpty())
        return;
    // Wraps at the end: with 5 dances, 4 leads to 0, and -1 starts at 0.
    m_current = m_current + 1 >= table().count() || m_current < 0 ? 0 : m_current + 1;
    show();
}

void DanceUpdate::previousFound()
{
    moveFound(-1);
}

void DanceUpdate::nextFound()
{
    moveFound(1);
}

void DanceUpdate::moveFound(int step)
{
    if (!leave())
        return;
    // Follows leave(), so the new list is read after the final name is in the record.
    refillIfEdited();
    const int count = static_cast<int>(m_found.size());
    int position = m_foundPos + step;
    // With 3 names, going on from 2 gives 0 and going back from 0 gives 2. An empty list gives a
    // position outside it, for which showFound() closes the screen.
    if (position < 0 || position >= count)
        position = step < 0 ? count - 1 : 0;
    showFound(position);
}

// Shows the dance at `position` of the screen's found list; with none there
// (the list ran empty, or its name is gone), the screen closes.
void DanceUpdate::showFound(int position)
{
    const bool inList = position >= 0 && position < m_found.size();
    // A position outside the list is turned into an index past the table's end, so it shares the
    // path of a name that was not found.
    const int index = inList ? table().FindDanceByName(m_found[position]) : table().count() + 1;
    if (index >= table().count()) {
        m_screen.finishClosing();
        return;
    }
    m_foundPos = position;
    m_current = index;
    show();
}

void DanceUpdate::fileChosen(const QString& fileName)
{
    if (m_screen.mode() != DanceEditScreen::Mode::Update || fileName.isEmpty())
        return;
    const auto& records = table().records();
    // Only the file name is compared, exactly and without the folder; of several dances with the
    // same file name the first in the table is taken.
    const auto it = std::find_if(records.cbegin(), records.cend(),
                                 [&](const DanceRecord& record) { return record.Filename == fileName; });
    if (it == records.cend())
        return;
    const int index = static_cast<int>(it - records.cbegin());
    if (index == m_current)
        return;
    if (!leave()) {
        // The move was refused, so the file choice goes back to the dance that stays.
        if (shown())
            m_screen.setChosenFileQuietly(dance().Filename);
        return;
    }
    // m_foundPos is not changed, so the next step through the found list goes on from the position
    // held before.
    m_current = index;
    show();
}

// --- Undo and remove ------------------------------------------------------------------------------

void DanceUpdate::undo()
{
    if (!shown())
        return;
    DanceRecord& d = dance();
    // Runs while the entries still bear the edited name, and brings them back unless the old name
    // now belongs to another dance.
    followName(m_undo.DisplayName);
    restoreUndoFields(d, m_undo);
    if (m_foundIndexOfCurrent >= 0 && m_foundIndexOfCurrent < m_found.size())
        m_found[m_foundIndexOfCurrent] = d.DisplayName;
    // Showing again takes the undo copy afresh; the carried names stay where
    // the files and entries are.
    const QString carried = m_carriedName;
    const QString entries = m_entriesName;
    show();
    // show() has set both names to the restored one, which may not be true of files and entries.
    // If the files were already carried from A to B, keeping B here makes the next carryOver()
    // queue B to A.
    m_carriedName = carried;
    m_entriesName = entries;
}

void DanceUpdate::removeEntries(const QString& name)
{
    const DanceEditServices& s = m_screen.services();
    // For rows X, X, Y with X removed, row 0 is looked at twice before r moves on to Y. Counting
    // up each time would skip the second X.
    for (int r = 0; r < s.program.occupiedRows();) {
        if (s.program.row(r).text == name)
            s.program.move_up_queue(r); // the rows move up: look at this row again
        else
            ++r;
    }
    // Goes from the end, so a removal shifts only items that have already been looked at.
    for (int i = static_cast<int>(s.program.overflow().size()) - 1; i >= 0; --i) {
        if (s.program.overflow()[static_cast<size_t>(i)].text == name)
            s.program.up_em_overflow(i);
    }
    for (int i = s.holder.holderSize() - 1; i >= 0; --i) {
        if (s.holder.entries()[static_cast<size_t>(i)].text == name)
            s.holder.RemoveFromHolder(i);
    }
}

void DanceUpdate::remove()
{
    const DanceEditServices& s = m_screen.services();
    if (isBlankName(m_screen.boxes().name)) {
        s.prompts.message(removeBlankMessage());
        undo();
        Q_EMIT nameFocusCleared();
        return;
    }
    // The dance shown goes, never one that merely carries the typed name.
    if (!shown()) {
        s.prompts.message(noLongerExistsMessage());
        return;
    }
    if (!s.prompts.askYesNo(removeQuestion())) {
        s.prompts.message(canceledMessage());
        return;
    }
    m_screen.notice().noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
    if (m_listening)
        stop();
    // The entries may lag behind the typed name, so they are searched by the name they really
    // carry.
    removeEntries(m_entriesName);
    int removedAt = m_foundIndexOfCurrent;
    if (removedAt >= 0 && removedAt < m_found.size())
        m_found.removeAt(removedAt);
    else
        removedAt = m_foundPos;
    // The screen must let go of the record before it is erased, or it would hold a pointer to a
    // different dance or past the end.
    m_screen.setEditedDance(nullptr);
    auto& records = table().records();
    records.erase(records.begin() + m_current);
    // Reset before the notification below, so that slots calling shown() find no dance instead of
    // the one that slid into the gap.
    m_current = -1;
    m_foundIndexOfCurrent = -1;
    ++m_measureToken;
    s.session.notifyDancesReset();
    m_screen.notice().noticeOff();
    if (s.settings.doTradPopups)
        s.prompts.message(removedMessage());
    // Nothing is left to show when the screen's own list is empty or the Selector has no dance in
    // its first row.
    if (m_found.isEmpty() || !s.selector.rowDance(0)) {
        m_screen.finishClosing();
        return;
    }
    // The next dance has moved into the gap: removing position 2 of 5 shows position 2 again.
    // Removing the last, 4 of 5, leaves 4 names, so 0 is shown.
    const int position = removedAt >= 0 && removedAt < m_found.size() ? removedAt : 0;
    m_screen.setNameBox(m_found[position]);
    showFound(position);
}

// --- Listening ------------------------------------------------------------------------------------

void DanceUpdate::listen()
{
    const DanceEditServices& s = m_screen.services();
    m_listenName = m_screen.boxes().name;
    if (m_screen.playerPlaying()) {
        s.prompts.message(cannotListenMessage());
        return;
    }
    const DanceRecord* d = currentDance();
    // The order of the tests matters: d may be null, and it is read only once shown() has held.
    // The chosen file only helps decide whether to go on; what plays is the record's file.
    if (!shown() || (m_screen.chosenFile().isEmpty() && d->Filename.isEmpty())) {
        s.prompts.message(selectFileMessage());
        return;
    }
    startListening(s.paths.toNative(d->Folder, d->Filename), true);
}

// Works without a dance shown, since the path comes from the caller and no record is read.
void DanceUpdate::listenToFile(const QString& nativePath)
{
    const DanceEditServices& s = m_screen.services();
    m_listenName = m_screen.boxes().name;
    if (m_screen.playerPlaying()) {
        s.prompts.message(cannotListenMessage());
        return;
    }
    if (nativePath.isEmpty()) {
        s.prompts.message(selectFileMessage());
        return;
    }
    startListening(nativePath, false);
}

void DanceUpdate::startListening(const QString& nativePath, bool forDance)
{
    AudioEngine& engine = m_screen.services().engine;
    // A new token drops the answer to an earlier load, so only the latest request can start
    // playing.
    const int token = ++m_listenToken;
    // Set before load(), whose answer may arrive inside the call and clear it again.
    m_listening = true;
    m_endCheck->setEnabled(true);
    Q_EMIT changed();
    const DanceRecord* d = currentDance();
    // Speed and volume are copied now, so the answer needs no pointer into a table that may have
    // changed meanwhile. For a plain file d may be null and is not read.
    const double tempo = forDance ? d->Speed : 1.0;
    const int volume = forDance ? d->Volume : ListenVolumeForFiles;
    const int index = m_current;
    // The request is the last thing done here: a test engine answers inside load().
    engine.load(nativePath, [this, token, forDance, tempo, volume, index](const AudioEngine::LoadResult& result) {
        if (token != m_listenToken || result.superseded)
            return;
        AudioEngine& loaded = m_screen.services().engine;
        // The listening state is cleared before the message is shown, and the length of -1 goes
        // only to the dance the request was made for.
        if (!result.loaded()) {
            m_listening = false;
            m_endCheck->setEnabled(false);
            loaded.stop();
            if (forDance && shown() && m_current == index)
                m_screen.setDuration(-1);
            m_screen.services().prompts.message(cannotPlayMessage());
            Q_EMIT changed();
            return;
        }
        if (forDance)
            loaded.setTempo(tempo);
        loaded.play();
        loaded.setVolume(volume);
        // Playing goes on even if another dance is shown by now; only the length is withheld from
        // it.
        if (!forDance || !shown() || m_current != index)
            return;
        // The engine's length once it is exact; a header's estimate is
        // measured instead, as showing a dance measures.
        if (loaded.durationSettled())
            m_screen.setDuration(loaded.duration());
        else
            measure();
    });
}

void DanceUpdate::stop()
{
    // Also cancels a load that has not answered yet; otherwise it would begin playing after the
    // stop.
    ++m_listenToken;
    const bool was = m_listening;
    m_listening = false;
    m_endCheck->setEnabled(false);
    m_screen.services().engine.stop();
    if (was)
        Q_EMIT changed();
}

void DanceUpdate::endCheck()
{
    // The player can be idle simply because the file is still loading, so that case must not count
    // as the end.
    if (m_listening && !m_screen.services().engine.loading() && m_screen.playerIdle())
        stop();
}

// --- Rename or move -------------------------------------------------------------------------------

void DanceUpdate::renameOrMove()
{
    if (!m_renameOrMove || !shown())
        return;
    RenameOrMove::Caller caller;
    caller.directory = m_screen.directory();
    // A changed name may alter which dances are selected, so the selection is applied first and
    // the found names are read after it.
    caller.opening = [this] {
        if (m_editedSinceRefill) {
            m_screen.services().selector.ApplySelection();
            refill();
        }
    };
    caller.hide = [this] {
        Q_EMIT hideRequested();
    };
    caller.show = [this] {
        Q_EMIT showRequested();
    };
    caller.renamed = [this](const QString& nativeDirectory) {
        if (!shown())
            return;
        DanceRecord& d = dance();
        // The file has really moved, so the undo copy takes its new place. Otherwise a later undo
        // would lead the record back to a path that no longer holds the file.
        m_undo.Folder = d.Folder;
        m_undo.Filename = d.Filename;
        m_screen.setDirectoryQuietly(nativeDirectory);
        m_screen.setChosenFileQuietly(d.Filename);
        m_screen.setNameTooltip(d.Filename);
        const DanceEditServices& s = m_screen.services();
        if (s.writeDatabase)
            s.writeDatabase(false);
        Q_EMIT changed();
    };
    m_renameOrMove->open(dance(), caller);
}

// --- Closing ------------------------------------------------------------------------------------------

bool DanceUpdate::beforeClose(bool byCloseBox)
{
    Q_UNUSED(byCloseBox); // the box skips only the notice, which the screen hides
    if (shown()) {
        if (isBlankName(m_screen.boxes().name)) {
            // The first blank name warns, restores the dance and keeps the screen open. At a later
            // attempt the dance is restored without a message and closing goes on.
            if (!m_screen.blankWarningGiven()) {
                m_screen.services().prompts.message(closeBlankMessage());
                undo();
                m_screen.setBlankWarningGiven();
                return false;
            }
            undo();
        }
        // Runs after any undo, so the restored name is checked like a typed one; a refusal keeps
        // the screen open.
        if (!tag())
            return false;
        carryOver(false);
    }
    if (m_listening)
        stop();
    return true;
}

bool DanceUpdate::tagOnClose()
{
    if (!tag())
        return false;
    // Kept by name, because reordering the table makes the index useless; tableReordered() finds
    // the dance again with it.
    m_closingName = shown() ? dance().DisplayName : QString();
    return true;
}

void DanceUpdate::tableReordered()
{
    if (m_screen.mode() != DanceEditScreen::Mode::Update || m_closingName.isEmpty())
        return;
    const int index = table().FindDanceByName(m_closingName);
    m_current = index < table().count() ? index : -1;
    // The record's address may have changed with the order, so the screen gets a fresh pointer, or
    // null if the name was not found.
    m_screen.setEditedDance(currentDance());
}
