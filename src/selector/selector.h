#pragma once

#include "database/dancerecord.h"
#include "selector/foundlist.h"
#include "selector/searchindex.h"
#include "selector/searchtext.h"
#include "selector/selectioncriteria.h"
#include "selector/selectionfilter.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class Clock;
class DanceTable;
class QueueTarget;

// The Selector's logic: the programmer's choices, the found list
// `dances_selected` they produce, the search box and the scroll position of
// the 23 Selector rows. Views render it and forward gestures to it; it never
// knows a widget. UI thread only.
//
// Each public operation changes the state as a whole and then emits the
// change signals for what changed, once each, in this order: criteriaChanged,
// listsChanged, searchSubstringsChanged, favoritesModeChanged, searchTextChanged,
// foundListChanged, topChanged, searchFocusRequested. A slot may call back in.
//
// The found list holds copies of the matching records, in table order, made
// when the filter or a search runs; edits to the table reach it at the next
// run (see FoundList). Its storage is sized once per table size, so a filter
// run or a keystroke allocates nothing in proportion to the table.
class Selector : public QObject {
    Q_OBJECT
public:
    static constexpr int RowCount = 23; // Selector rows

    enum class WeekBox { PlayedWithin, PlayedOver, TaughtWithin, TaughtOver };

    // `table`, `clock` and `queue` must outlive the Selector.
    Selector(DanceTable& table, const Clock& clock, QueueTarget& queue, QObject* parent = nullptr);

    // --- Start-up and database opening (no filter run; the caller runs
    // ApplySelection once everything is set).
    // The saved repertoire boxes and "Search using substrings".
    void setStartupChoices(std::uint8_t repertoireMask, bool searchSubstrings);
    // The year sliders' bounds of the open database. Outside "use specified
    // range" the sliders move to the bounds; inside it they are kept within them.
    void setYearBounds(int minimum, int maximum);
    int yearMinimum() const { return m_yearMin; }
    int yearMaximum() const { return m_yearMax; }
    // The Country and Choreographer list entries (see SelectorLists).
    void setLists(QStringList countryEntries, QStringList choreographerEntries);
    const QStringList& countryEntries() const { return m_countryEntries; }
    const QStringList& choreographerEntries() const { return m_choreographerEntries; }

    // --- The choices. Each setter runs the filter when the value changes;
    // out-of-range values are ignored.
    const SelectionCriteria& criteria() const { return m_criteria; }
    void setComplexity(int complexity); // 0 all, 1..3
    void setType(int type);             // 0 all, 1..8
    void setEnergy(int energy);         // 0 all, 1..5
    void setStyle(int style);           // -1 all, 0..8
    // A pick in the list (or "All Countries" with "  ALL"): runs the filter
    // even when the text is the same.
    void selectCountry(const QString& entry);
    // Text typed into the list's box: kept for the next filter run, which it
    // does not start. A blank text becomes "  ALL".
    void editCountryText(const QString& text);
    void selectChoreographer(const QString& entry);
    void editChoreographerText(const QString& text);
    // Type-ahead: a key pressed in the list selects an entry and runs the filter.
    void countryKey(QChar key);
    void choreographerKey(QChar key);
    void setWeekBox(WeekBox box, const QString& text);
    // Ticking only enables the sliders (the range counts from the next filter
    // run); unticking moves them to the bounds and runs the filter.
    void setUseYearRange(bool on);
    void setYearFrom(int year); // kept within the bounds
    void setYearTo(int year);
    void setRepertoireBox(int bit, bool ticked); // bit 0..7
    void setPreferredOnly(bool on);
    bool searchSubstrings() const { return m_searchSubstrings; }
    void setSearchSubstrings(bool on);

    // Puts back choices saved earlier (a maintenance screen closing): the
    // major choices, the lists' texts, the week boxes, the year range and
    // "Search using substrings"; the repertoire boxes and "Show preferred"
    // stay as they are. The filter runs once.
    void restoreChoices(const SelectionCriteria& saved, bool searchSubstrings);

    // Clear Selections: every major choice back to "all", the week boxes and
    // "Show preferred" cleared, the year sliders to the bounds when the range
    // is in use, favorites mode left; the filter runs, the search box is
    // emptied and gets the focus.
    void clearSelections();
    // Super Clear: Clear Selections, and the repertoire boxes, "use specified
    // range" and "Search using substrings" cleared too.
    void superClear();

    // --- The filter run and the searches.
    // Recomputes Matches for every record and rebuilds the found list; then,
    // when no week box is in use, re-applies the search text (a text
    // beginning with "*" or "?" is dropped instead) and asks for the focus.
    void ApplySelection();
    // Rebuilds the found list from the records with Matches set that pass the
    // search; Matches is not changed. The text and head are upper-cased here.
    void NarrowBySearch(SearchMode mode, const QString& text, const QString& head = QString());
    // Scrolls so that the first found dance whose name begins with `text` (in
    // the table's name order, accents and case aside) is the top row. A found
    // list that fits in the rows does not scroll.
    void JumpToName(const QString& text);
    // The last text JumpToName was given (restores the view after "Update a dance").
    const QString& lastJumpText() const { return m_lastJumpText; }

    // --- The found list and the rows.
    const FoundList& dancesSelected() const { return m_found; }
    int foundCount() const { return m_found.count(); }
    // Sets CrossedOut on the found list's copy of a dance (the table's record
    // is the caller's) and emits rowsChanged.
    void markCrossedOut(const QString& displayName);
    // The Folder of these dances (display name -> new Folder) changed in the
    // table: their copies in the found list follow, so the rows' path
    // tooltips show the new folders, and rowsChanged is emitted. One pass.
    void updateFolders(const QHash<QString, QString>& folderByName);
    int top() const { return m_top; }
    // Kept within 0..maxTop().
    void setTop(int top);
    // The list scrolls until its last dance is the top row, and only while it
    // does not fit in the rows.
    int maxTop() const { return scrollBarShown() ? foundCount() - 1 : 0; }
    bool scrollBarShown() const { return foundCount() > RowCount; }
    // The dance in Selector row 0..22; nullptr for a blank row.
    const DanceRecord* rowDance(int row) const;

    // --- The search box.
    const QString& searchText() const { return m_searchText; }
    // Every change of the box's text: runs the search the text asks for
    // (SearchAction). Also clears the Enter memory.
    void setSearchText(const QString& text);
    // A character typed while some text is selected: the selection is deleted
    // first (the search runs on `remaining`), then `typed` replaces the text.
    void typeOverSelection(const QString& remaining, const QString& typed);
    // True after a head-and-part narrowing, until a search without an inner "*".
    bool splitSearch() const { return m_splitSearch; }
    // Enter in the search box: queues the dance of the first row whose folded
    // name contains the text (see the .cpp), or a SHOW: entry for a "=" text.
    // The same dance is queued at most twice in a row.
    void pressEnter(bool shift);
    // Any key in the search box other than Enter (modifier keys alone excepted).
    void otherKey();

    // --- Favorites mode: while on, the filter run asks the hook to show the
    // current programmer's favorites; a hook that returns true has done so
    // (with showList) and the run stops there.
    bool favoritesMode() const { return m_favoritesMode; }
    void setFavoritesMode(bool on);
    void setFavoritesHook(std::function<bool()> hook) { m_favoritesHook = std::move(hook); }
    // Makes the records at these table indexes, in this order, the found list,
    // switches favorites mode on and scrolls to the top. Bad indexes are skipped.
    void showList(const std::vector<int>& tableIndexes);
    // The current choices as a record test (with today's date).
    SelectionFilter currentFilter() const;
    // Prepares every record's search texts (folded and upper-cased name,
    // upper-cased comment, country and choreographer ids) a slice at a time
    // from the event loop, after a load: the first search of a large database
    // would otherwise prepare them all at once, in front of the room. What
    // the searches find never depends on it.
    void warmSearchIndex();

Q_SIGNALS:
    void criteriaChanged();
    // The Country and Choreographer list entries were replaced (criteriaChanged
    // comes with it).
    void listsChanged();
    void searchSubstringsChanged(bool on);
    void favoritesModeChanged(bool on);
    // The model changed the box's text itself (emptied it, or set it).
    void searchTextChanged(const QString& text);
    // dances_selected was rebuilt; the rows show it from `top`.
    void foundListChanged();
    void topChanged(int top);
    // A found dance's appearance changed; the list is the same.
    void rowsChanged();
    // The search box should get the focus with its whole text selected.
    void searchFocusRequested();

private:
    void warmSlice();
    class Batch;
    friend class Batch;

    void publish();
    void changeCriteria() { m_criteriaDirty = true; }
    bool showFavoritesInstead();
    void runFilter();
    void applySelection();
    void reapplySearch();
    void runSearch(const QString& text);
    void narrow(SearchMode mode, const QString& text, const QString& head);
    void jump(QString text);
    void scrollTo(int position);
    void setSearchTextQuietly(const QString& text);
    void resetMajorChoices();
    void setFavoritesModeQuietly(bool on);
    void foundRebuilt();

    DanceTable& m_table;
    const Clock& m_clock;
    QueueTarget& m_queue;

    SelectionCriteria m_criteria;
    int m_yearMin = 0;
    int m_yearMax = 0;
    bool m_searchSubstrings = false;
    QStringList m_countryEntries;
    QStringList m_choreographerEntries;

    QString m_searchText;
    bool m_splitSearch = false;
    QString m_lastJumpText;
    QString m_enterOlder;
    QString m_enterNewer;

    bool m_favoritesMode = false;
    std::function<bool()> m_favoritesHook;

    FoundList m_found;
    int m_top = 0;
    SearchIndex m_index;
    int m_warmNext = -1; // the next record warmSlice() prepares; -1: none due
    std::vector<char> m_countryOk;

    int m_batchDepth = 0;
    bool m_criteriaDirty = false;
    bool m_listsDirty = false;
    bool m_substringsDirty = false;
    bool m_favoritesDirty = false;
    bool m_textDirty = false;
    bool m_foundDirty = false;
    bool m_focusRequested = false;
    int m_publishedTop = 0;
};
