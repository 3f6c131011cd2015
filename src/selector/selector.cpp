/*
 * Turns choices and search text into the found list and the top row. Public setters store a value,
 * mark what changed and mostly call applySelection(), which lets the favorites hook take over or
 * runs the filter and then the search again. The filter writes Matches into the table's records;
 * narrowing searches rebuild the found list from those flags, while jumps only move the top row. A
 * Batch in nearly every operation counts nesting, and publish() emits the pending signals when the
 * outermost one ends. Private helpers without a Batch rely on their caller holding one.
 */
#include "selector/selector.h"

#include "database/dancetable.h"
#include "database/entrykind.h"
#include "platform/clock.h"
#include "platform/namecollation.h"
#include "selector/foldaccents.h"
#include "selector/queuetarget.h"
#include "selector/selectionrules.h"
#include "selector/selectorlists.h"
#include "selector/textsearch.h"

#include <QTimer>

#include <algorithm>

namespace {

// Tells the caller whether the assignment made a difference, so that a setter can skip the filter
// run and the signal when the value stays the same.
template <typename T> bool change(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// Collects the changes of one public operation and publishes them when the
// outermost operation ends, so that views refresh once.
class Selector::Batch {
public:
    explicit Batch(Selector& selector)
        : m_selector(selector)
    {
        // Operations call each other, so batches nest: selectCountry() opens one at depth 1 and
        // editCountryText() another at depth 2. Only the return to 0 publishes.
        ++m_selector.m_batchDepth;
    }
    ~Batch()
    {
        // The depth is already 0 when publish() emits. A slot that calls back in therefore opens
        // an outermost batch of its own, and its changes are published before the remaining
        // signals of this one.
        if (--m_selector.m_batchDepth == 0)
            m_selector.publish();
    }
    // A copy would lower the depth a second time without having raised it.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    Selector& m_selector;
};

Selector::Selector(DanceTable& table, const Clock& clock, QueueTarget& queue, QObject* parent)
    : QObject(parent)
    , m_table(table)
    , m_clock(clock)
    , m_queue(queue)
{
}

void Selector::publish()
{
    // Flags are taken before emitting: a slot may start another operation.
    const bool criteria = std::exchange(m_criteriaDirty, false);
    const bool lists = std::exchange(m_listsDirty, false);
    const bool substrings = std::exchange(m_substringsDirty, false);
    const bool favorites = std::exchange(m_favoritesDirty, false);
    const bool text = std::exchange(m_textDirty, false);
    const bool found = std::exchange(m_foundDirty, false);
    const bool focus = std::exchange(m_focusRequested, false);
    // The top row has no dirty flag; it is compared with the value last published. An operation
    // that moves it from 5 to 0 and back to 5 emits nothing for it.
    const bool top = m_top != m_publishedTop;
    // Stored before the first signal, so that a nested operation started by a slot compares with
    // the new value and does not announce the same move again.
    m_publishedTop = m_top;
    if (criteria)
        Q_EMIT criteriaChanged();
    if (lists)
        Q_EMIT listsChanged();
    if (substrings)
        Q_EMIT searchSubstringsChanged(m_searchSubstrings);
    if (favorites)
        Q_EMIT favoritesModeChanged(m_favoritesMode);
    if (text)
        Q_EMIT searchTextChanged(m_searchText);
    if (found)
        Q_EMIT foundListChanged();
    if (top)
        Q_EMIT topChanged(m_top);
    if (focus)
        Q_EMIT searchFocusRequested();
}

// --- Start-up and database opening -------------------------------------------

void Selector::setStartupChoices(std::uint8_t repertoireMask, bool searchSubstrings)
{
    Batch batch(*this);
    if (change(m_criteria.repertoireMask, repertoireMask))
        changeCriteria();
    if (change(m_searchSubstrings, searchSubstrings))
        m_substringsDirty = true;
}

void Selector::setYearBounds(int minimum, int maximum)
{
    Batch batch(*this);
    // Ordering the two arguments here keeps m_yearMin <= m_yearMax, which the std::clamp calls on
    // the years require.
    m_yearMin = std::min(minimum, maximum);
    m_yearMax = std::max(minimum, maximum);
    if (m_criteria.useYearRange) {
        // With the bounds 1970 to 2020, a chosen 1950 becomes 1970 and a chosen 2000 stays.
        m_criteria.yearFrom = std::clamp(m_criteria.yearFrom, m_yearMin, m_yearMax);
        m_criteria.yearTo = std::clamp(m_criteria.yearTo, m_yearMin, m_yearMax);
    } else {
        m_criteria.yearFrom = m_yearMin;
        m_criteria.yearTo = m_yearMax;
    }
    changeCriteria();
}

void Selector::setLists(QStringList countryEntries, QStringList choreographerEntries)
{
    Batch batch(*this);
    m_countryEntries = std::move(countryEntries);
    m_choreographerEntries = std::move(choreographerEntries);
    m_listsDirty = true;
    // The list texts may show differently against the new entries.
    changeCriteria();
}

// --- The choices ----------------------------------------------------------------

void Selector::setComplexity(int complexity)
{
    Batch batch(*this);
    // The range test comes before change(), so an ignored value never reaches the criteria. The
    // other numeric setters below work the same way.
    if (complexity >= 0 && complexity <= 3 && change(m_criteria.complexity, complexity)) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setType(int type)
{
    Batch batch(*this);
    if (type >= 0 && type <= 8 && change(m_criteria.type, type)) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setEnergy(int energy)
{
    Batch batch(*this);
    if (energy >= 0 && energy <= 5 && change(m_criteria.energy, energy)) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setStyle(int style)
{
    Batch batch(*this);
    if (style >= -1 && style <= 8 && change(m_criteria.style, style)) {
        changeCriteria();
        applySelection();
    }
}

void Selector::selectCountry(const QString& entry)
{
    Batch batch(*this);
    // The edit only stores the text. The filter run that follows is unconditional, so picking the
    // entry already shown still refreshes the found list.
    editCountryText(entry);
    applySelection();
}

void Selector::editCountryText(const QString& text)
{
    Batch batch(*this);
    // Only the test for blank is trimmed; the text itself is kept with its spaces. Entries can
    // begin with spaces, and countryKey() finds the current entry by exact comparison.
    const QString value = text.trimmed().isEmpty() ? QString::fromLatin1(SelectionCriteria::AllCountries) : text;
    if (change(m_criteria.country, value))
        changeCriteria();
}

void Selector::selectChoreographer(const QString& entry)
{
    Batch batch(*this);
    editChoreographerText(entry);
    applySelection();
}

void Selector::editChoreographerText(const QString& text)
{
    Batch batch(*this);
    if (change(m_criteria.choreographer, text))
        changeCriteria();
}

void Selector::countryKey(QChar key)
{
    Batch batch(*this);
    // A typed text that is no entry gives -1, and the type-ahead then starts without a current
    // entry.
    const int current = static_cast<int>(m_countryEntries.indexOf(m_criteria.country));
    const int next = SelectorLists::typeAhead(m_countryEntries, current, key);
    // A negative result means there is nothing to select; the choice stays and no filter runs.
    if (next >= 0)
        selectCountry(m_countryEntries[next]);
}

void Selector::choreographerKey(QChar key)
{
    Batch batch(*this);
    const int current = static_cast<int>(m_choreographerEntries.indexOf(m_criteria.choreographer));
    const int next = SelectorLists::typeAhead(m_choreographerEntries, current, key);
    if (next >= 0)
        selectChoreographer(m_choreographerEntries[next]);
}

void Selector::setWeekBox(WeekBox box, const QString& text)
{
    Batch batch(*this);
    QString* field = nullptr;
    switch (box) {
    case WeekBox::PlayedWithin:
        field = &m_criteria.playedWithinWeeks;
        break;
    case WeekBox::PlayedOver:
        field = &m_criteria.playedOverWeeks;
        break;
    case WeekBox::TaughtWithin:
        field = &m_criteria.taughtWithinWeeks;
        break;
    case WeekBox::TaughtOver:
        field = &m_criteria.taughtOverWeeks;
        break;
    }
    // The text is stored as typed and compared as text, so changing "2" to "2.0" counts as a
    // change and runs the filter.
    if (field && change(*field, text)) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setUseYearRange(bool on)
{
    Batch batch(*this);
    if (!change(m_criteria.useYearRange, on))
        return;
    // Ticking stops after this line: views hear of the new state, but the found list stays as it
    // is until something else runs the filter.
    changeCriteria();
    if (!on) {
        m_criteria.yearFrom = m_yearMin;
        m_criteria.yearTo = m_yearMax;
        applySelection();
    }
}

void Selector::setYearFrom(int year)
{
    Batch batch(*this);
    if (change(m_criteria.yearFrom, std::clamp(year, m_yearMin, m_yearMax))) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setYearTo(int year)
{
    Batch batch(*this);
    if (change(m_criteria.yearTo, std::clamp(year, m_yearMin, m_yearMax))) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setRepertoireBox(int bit, bool ticked)
{
    Batch batch(*this);
    if (bit < 0 || bit > 7)
        return;
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    // Both branches are computed as int, hence the cast back to eight bits. With the mask
    // 00000101, ticking bit 1 gives 00000111 and unticking bit 0 gives 00000100.
    const auto value =
        static_cast<std::uint8_t>(ticked ? (m_criteria.repertoireMask | mask) : (m_criteria.repertoireMask & ~mask));
    if (change(m_criteria.repertoireMask, value)) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setPreferredOnly(bool on)
{
    Batch batch(*this);
    if (change(m_criteria.preferredOnly, on)) {
        changeCriteria();
        applySelection();
    }
}

void Selector::setSearchSubstrings(bool on)
{
    Batch batch(*this);
    if (change(m_searchSubstrings, on)) {
        m_substringsDirty = true;
        // The criteria are unchanged, but the same search text can now ask for a different kind of
        // search, and the run ends by applying it again.
        applySelection();
    }
}

void Selector::restoreChoices(const SelectionCriteria& saved, bool searchSubstrings)
{
    Batch batch(*this);
    SelectionCriteria next = saved;
    // The two values that must survive are copied into the new set before the comparison, so they
    // neither change nor count as a change.
    next.repertoireMask = m_criteria.repertoireMask;
    next.preferredOnly = m_criteria.preferredOnly;
    // The bounds may have moved since the choices were saved, so the saved years are fitted to the
    // present ones.
    next.yearFrom = std::clamp(next.yearFrom, m_yearMin, m_yearMax);
    next.yearTo = std::clamp(next.yearTo, m_yearMin, m_yearMax);
    if (change(m_criteria, next))
        changeCriteria();
    if (change(m_searchSubstrings, searchSubstrings))
        m_substringsDirty = true;
    applySelection();
}

// Shared by clearSelections() and superClear(). It opens no Batch and runs no filter: it only sets
// values and marks them as changed, so the caller must hold a Batch and call applySelection()
// afterwards.
void Selector::resetMajorChoices()
{
    const SelectionCriteria defaults;
    m_criteria.complexity = defaults.complexity;
    m_criteria.type = defaults.type;
    m_criteria.energy = defaults.energy;
    m_criteria.style = defaults.style;
    m_criteria.country = defaults.country;
    m_criteria.choreographer = defaults.choreographer;
    m_criteria.playedWithinWeeks.clear();
    m_criteria.playedOverWeeks.clear();
    m_criteria.taughtWithinWeeks.clear();
    m_criteria.taughtOverWeeks.clear();
    m_criteria.preferredOnly = false;
    if (m_criteria.useYearRange) {
        m_criteria.yearFrom = m_yearMin;
        m_criteria.yearTo = m_yearMax;
    }
    // Favorites mode has to be off before the caller runs the filter; otherwise the hook could
    // show the favorites in place of the cleared choices.
    setFavoritesModeQuietly(false);
    changeCriteria();
}

void Selector::clearSelections()
{
    Batch batch(*this);
    resetMajorChoices();
    // The search box is emptied after the filter run; emptying it first gives
    // the same result with one run instead of two.
    setSearchTextQuietly(QString());
    // The filter run that follows rebuilds the whole list, so no head-and-part narrowing is left
    // to undo.
    m_splitSearch = false;
    applySelection();
    // Asked for here as well, because applySelection() does not reach its own focus request when
    // it stops early.
    m_focusRequested = true;
}

void Selector::superClear()
{
    Batch batch(*this);
    resetMajorChoices();
    // These are cleared before the single filter run below, so that it already works with the
    // repertoire boxes and the year range off.
    m_criteria.repertoireMask = 0;
    m_criteria.useYearRange = false;
    m_criteria.yearFrom = m_yearMin;
    m_criteria.yearTo = m_yearMax;
    if (change(m_searchSubstrings, false))
        m_substringsDirty = true;
    setSearchTextQuietly(QString());
    m_splitSearch = false;
    applySelection();
    m_focusRequested = true;
}

// --- The filter run and the searches ---------------------------------------------

void Selector::ApplySelection()
{
    Batch batch(*this);
    applySelection();
}

void Selector::applySelection()
{
    // When the hook has shown its list, the filter and the search are both skipped, so Matches
    // keeps the values of the last filter run.
    if (showFavoritesInstead())
        return;
    runFilter();
    reapplySearch();
}

bool Selector::showFavoritesInstead()
{
    // The hook is tested before it is called, since calling an empty std::function throws. It
    // shows its list through showList(), whose Batch is nested here and so adds no signals of its
    // own.
    return m_favoritesMode && m_favoritesHook && m_favoritesHook();
}

// Every rebuild of the found list ends here: an old scroll position would point at an unrelated
// dance. A jump that follows in the same operation may move the top row again before anything is
// published.
void Selector::foundRebuilt()
{
    m_top = 0;
    m_foundDirty = true;
}

void Selector::runFilter()
{
    const int n = m_table.count();
    m_index.resize(n);
    // Built once per run, so that all records are judged against the same date even when midnight
    // passes.
    const SelectionFilter filter = currentFilter();

    // The country rule once per distinct country, not once per record; the
    // countries met for the first time during the run are judged as they come.
    const bool allCountries = filter.allCountries();
    m_countryOk.clear();
    auto countryOk = [&](int id) {
        const std::vector<QString>& countries = m_index.countries();
        // Country ids index m_countryOk. When three countries are judged and a record brings a
        // fourth, the loop adds the missing verdict before it is read. The id is computed as the
        // argument of this call, so its country is already listed.
        while (m_countryOk.size() < countries.size()) {
            const QString& country = countries[m_countryOk.size()];
            m_countryOk.push_back(SelectionRules::countryMatches(country, filter.countryLower()) ? 1 : 0);
        }
        return m_countryOk[static_cast<size_t>(id)] != 0;
    };
    const bool allChoreographers = filter.allChoreographers();
    const int choreographer = allChoreographers ? -1 : m_index.choreographerIdOf(filter.choreographerLower());

    m_found.setTableSize(n);
    m_found.clear();
    for (int i = 0; i < n; ++i) {
        DanceRecord& record = m_table[i];
        // The order saves work: the country and choreographer ids are looked up only for records
        // that pass the tests before them, and not at all when the list stands at "all".
        const bool matches = filter.passesChoices(record) &&
                             (allCountries || countryOk(m_index.countryId(i, record))) &&
                             (allChoreographers || m_index.choreographerId(i, record) == choreographer);
        // Written for failing records too, because narrow() relies on the flag of every record. It
        // is set before the append, so the found list's copy carries it.
        record.Matches = matches;
        if (matches)
            m_found.append(i, record);
    }
    foundRebuilt();
}

void Selector::reapplySearch()
{
    // With a week box in use the search text stays in the box but is not applied, and the focus is
    // not requested.
    if (!m_criteria.weekBoxesEmpty())
        return;
    if (m_searchText.startsWith(QLatin1Char('*')) || m_searchText.startsWith(QLatin1Char('?'))) {
        setSearchTextQuietly(QString());
        m_splitSearch = false;
    } else if (!m_searchText.isEmpty()) {
        // The filter has just run: the split search is already undone.
        if (!SearchAction::hasInnerStar(m_searchText))
            m_splitSearch = false;
        runSearch(m_searchText);
    }
    m_focusRequested = true;
}

void Selector::runSearch(const QString& text)
{
    const SearchAction action = SearchAction::classify(text, m_searchSubstrings);
    switch (action.kind) {
    case SearchAction::Kind::ApplySelection:
        m_splitSearch = false;
        applySelection();
        return;
    case SearchAction::Kind::NoSearch:
    case SearchAction::Kind::Nothing:
        return;
    case SearchAction::Kind::Narrow:
    case SearchAction::Kind::Jump:
        break;
    }
    // A jump looks only through the found list. After a text with an inner "*" has narrowed that
    // list, a plain text would otherwise jump among the few dances left over.
    if (m_splitSearch && !SearchAction::hasInnerStar(text)) {
        // A head-and-part narrowing must not stay under the next search. The
        // search box is about to be searched anyway, so only the filter runs.
        m_splitSearch = false;
        if (!showFavoritesInstead())
            runFilter();
    }
    if (action.kind == SearchAction::Kind::Jump) {
        jump(action.text);
        return;
    }
    narrow(action.mode, action.text, action.head);
    if (action.mode == SearchMode::HeadAndPart)
        m_splitSearch = true;
}

void Selector::NarrowBySearch(SearchMode mode, const QString& text, const QString& head)
{
    Batch batch(*this);
    narrow(mode, text, head);
}

// Starts from the Matches flags, not from the present found list, so searches do not add up: when
// a letter is deleted from the text, dances dropped by the longer text come back.
void Selector::narrow(SearchMode mode, const QString& text, const QString& head)
{
    // The texts searched are upper-cased or folded, and startsWith below is case-sensitive, so the
    // needle and the head are upper-cased once before the loop.
    const QString needle = text.toUpper();
    const QString upperHead = head.toUpper();
    const int n = m_table.count();
    m_index.resize(n);
    m_found.setTableSize(n);
    m_found.clear();
    for (int i = 0; i < n; ++i) {
        const DanceRecord& record = m_table[i];
        if (!record.Matches)
            continue;
        bool keep = false;
        switch (mode) {
        case SearchMode::NameContains:
            keep = TextSearch::contains(m_index.folded(i, record), needle);
            break;
        case SearchMode::CommentContains:
            keep = TextSearch::contains(m_index.upperComment(i, record), needle);
            break;
        case SearchMode::CommentOrName:
            keep = TextSearch::contains(m_index.upperComment(i, record), needle) ||
                   TextSearch::contains(m_index.upperName(i, record), needle);
            break;
        case SearchMode::HeadAndPart: {
            const QStringView folded = m_index.folded(i, record);
            keep = folded.startsWith(upperHead) && TextSearch::contains(folded, needle, upperHead.size());
            break;
        }
        }
        if (keep)
            m_found.append(i, record);
    }
    foundRebuilt();
}

void Selector::JumpToName(const QString& text)
{
    Batch batch(*this);
    jump(text);
}

// Takes the text by value because the marks may be removed from it below. It changes the scroll
// position only and never the found list.
void Selector::jump(QString text)
{
    const QLatin1Char apostrophe('\'');
    const QLatin1Char hyphen('-');
    if (text.contains(apostrophe) || text.contains(hyphen)) {
        // A text with the marks the name order skips is first looked for as
        // it is typed.
        for (int i = 0; i < foundCount(); ++i) {
            if (QStringView(m_found[i].DisplayName).startsWith(text, Qt::CaseInsensitive)) {
                scrollTo(i);
                m_lastJumpText = text;
                return;
            }
        }
        text.remove(apostrophe);
        text.remove(hyphen);
    }
    // An empty text or a lone "a" stands for the start of the list, so no search is needed. A text
    // of only hyphens or apostrophes is empty by now and ends here too.
    if ((text.isEmpty() || text.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) && scrollBarShown()) {
        setTop(0);
        return;
    }
    if (foundCount() <= RowCount) {
        m_lastJumpText = text;
        return;
    }
    // The found list is in the table's name order, so a binary search by the
    // same collation finds the first name that is not before the text: the
    // first one beginning with it when there is one. At most 15 comparisons
    // for the largest table.
    const NameCollation& collation = NameCollation::instance();
    int low = 0;
    int high = foundCount();
    // Names before `low` sort before the text, and names from `high` on do not. The loop ends when
    // the two meet.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (collation.compare(m_found[middle].DisplayName, text) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // When all names sort before the text, `low` equals the count: with 100 dances it is 100, and
    // scrollTo() holds it at 99, the last dance.
    scrollTo(low);
    m_lastJumpText = text;
}

void Selector::scrollTo(int position)
{
    m_top = std::clamp(position, 0, maxTop());
}

// --- The found list and the rows ---------------------------------------------------

void Selector::markCrossedOut(const QString& displayName)
{
    // std::exchange returns the old value, so the lambda reports a change only for a copy that was
    // not crossed out yet. A repeated call emits nothing.
    const bool any =
        m_found.changeEach(displayName, [](DanceRecord& dance) { return !std::exchange(dance.CrossedOut, true); });
    if (any)
        Q_EMIT rowsChanged();
}

void Selector::updateFolders(const QHash<QString, QString>& folderByName)
{
    if (folderByName.isEmpty())
        return;
    const bool any = m_found.changeAll([&folderByName](DanceRecord& dance) {
        const auto found = folderByName.constFind(dance.DisplayName);
        // A folder that is already right counts as no change, so the rows are redrawn only when a
        // copy really differs.
        if (found == folderByName.cend() || dance.Folder == *found)
            return false;
        dance.Folder = *found;
        return true;
    });
    if (any)
        Q_EMIT rowsChanged();
}

void Selector::setTop(int top)
{
    Batch batch(*this);
    scrollTo(top);
}

const DanceRecord* Selector::rowDance(int row) const
{
    if (row < 0 || row >= RowCount)
        return nullptr;
    // Added in 64 bits, so the sum cannot overflow. With 100 dances and the top at 95, row 4 is
    // position 99 and row 5 is blank.
    const qint64 position = static_cast<qint64>(m_top) + row;
    if (position >= foundCount())
        return nullptr;
    return &m_found[static_cast<int>(position)];
}

// --- The search box ----------------------------------------------------------------

void Selector::setSearchTextQuietly(const QString& text)
{
    // "Quietly" means without running a search; the signal still follows when the batch ends.
    if (change(m_searchText, text))
        m_textDirty = true;
}

void Selector::setSearchText(const QString& text)
{
    Batch batch(*this);
    // Comes before the comparison, so the Enter memory is cleared even when the text is the same.
    otherKey();
    if (text == m_searchText)
        return;
    // The text flag is not set here: the text came from the box, which needs no echo. Only changes
    // the model makes itself are announced.
    m_searchText = text;
    runSearch(text);
}

void Selector::typeOverSelection(const QString& remaining, const QString& typed)
{
    Batch batch(*this);
    // Both steps share one batch, so views refresh once, after the second search. The first step
    // still matters when `remaining` asks for a filter run.
    setSearchText(remaining);
    setSearchText(typed);
}

// Forgets the last two dances queued by Enter, so that the same dance can be queued again.
void Selector::otherKey()
{
    m_enterOlder.clear();
    m_enterNewer.clear();
}

void Selector::pressEnter(bool shift)
{
    const QString& t = m_searchText;
    if (t.startsWith(QLatin1Char('='))) {
        const QString entry = Entry::ShowPrefix + t.mid(1);
        if (shift)
            m_queue.insertMessageAtTop(entry);
        else
            m_queue.appendMessage(entry);
        return;
    }
    const bool questionFirst = t.startsWith(QLatin1Char('?'));
    const QString rest = (t.startsWith(QLatin1Char('*')) || questionFirst) ? t.mid(1) : t;
    const DanceRecord* topRow = rowDance(0);
    const DanceRecord* target = nullptr;
    // A text with an inner "*" is a pattern that no name contains literally, so the top row is
    // taken without a name test.
    if (SearchAction::hasInnerStar(rest) && topRow) {
        target = topRow;
    } else {
        const QString wanted = rest.toUpper();
        // Looks only at the rows in view, starting from the scroll position, and takes the first
        // name that fits. An empty text fits the top row.
        for (int row = 0; row < RowCount && !target; ++row) {
            const DanceRecord* dance = rowDance(row);
            if (!dance)
                break;
            if (wanted.isEmpty() || FoldAccents(dance->DisplayName).contains(wanted))
                target = dance;
        }
        // Such a search can find dances by their comment, so a row need not have the text in its
        // name.
        if (!target && questionFirst)
            target = topRow;
    }
    if (!target)
        return;
    // The queue may change the Selector (a refresh, a filter run): it gets a
    // copy of the found record.
    const DanceRecord dance = *target;
    // The first Enter on a dance fills `newer`, the second fills both, and the third stops here.
    // Another dance in between breaks the run, so A, A, B, A are all queued.
    if (dance.DisplayName == m_enterOlder && dance.DisplayName == m_enterNewer)
        return;
    m_enterOlder = m_enterNewer;
    m_enterNewer = dance.DisplayName;
    if (shift)
        m_queue.insertDanceAtTop(dance);
    else
        m_queue.appendDance(dance);
}

// --- Favorites mode ------------------------------------------------------------------

void Selector::setFavoritesModeQuietly(bool on)
{
    if (change(m_favoritesMode, on))
        m_favoritesDirty = true;
}

void Selector::setFavoritesMode(bool on)
{
    Batch batch(*this);
    // Only the flag changes; the found list stays until the next filter run asks the hook.
    setFavoritesModeQuietly(on);
}

void Selector::showList(const std::vector<int>& tableIndexes)
{
    Batch batch(*this);
    m_found.setTableSize(m_table.count());
    m_found.clear();
    for (const int index : tableIndexes) {
        // Matches is left alone here, and a later narrow() works from those flags, not from this
        // list.
        if (index >= 0 && index < m_table.count())
            m_found.append(index, m_table[index]);
    }
    setFavoritesModeQuietly(true);
    foundRebuilt();
}

SelectionFilter Selector::currentFilter() const
{
    return SelectionFilter(m_criteria, m_clock.today());
}

void Selector::warmSearchIndex()
{
    // A value of 0 or more means a timer is already pending. Resetting the position then restarts
    // the work from the first record without a second chain of timers.
    const bool due = m_warmNext >= 0;
    m_warmNext = 0;
    if (!due)
        QTimer::singleShot(0, this, &Selector::warmSlice);
}

void Selector::warmSlice()
{
    // About a millisecond of work per slice on a large database.
    constexpr int Slice = 1024;
    const int n = m_table.count();
    m_index.resize(n);
    // The table may have changed size between slices, so the end is worked out anew. With 2500
    // records the slices end at 1024, 2048 and 2500; if the table has shrunk below the position,
    // the loop does nothing and the work ends.
    const int end = std::min(n, std::max(m_warmNext, 0) + Slice);
    for (int i = std::max(m_warmNext, 0); i < end; ++i) {
        const DanceRecord& record = m_table[i];
        // The returned values are dropped on purpose: the calls are made so that the index has
        // these texts ready for later searches.
        m_index.folded(i, record);
        m_index.upperName(i, record);
        m_index.upperComment(i, record);
        m_index.countryId(i, record);
        m_index.choreographerId(i, record);
    }
    // Returning to -1 marks the work as done, so that the next warmSearchIndex() starts a new
    // timer.
    m_warmNext = end < n ? end : -1;
    if (m_warmNext >= 0)
        QTimer::singleShot(0, this, &Selector::warmSlice);
}
