#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

struct DanceRecord;

// What the filter and the searches need from each record, computed once per
// record and kept: the folded name (FoldAccents), the upper-cased name and
// comment, and the lower-cased Country and Choreographer as small numbers, so
// that the country rule runs once per distinct country rather than once per
// record.
//
// Entry i belongs to table record i. Each entry keeps a reference to the text
// it was computed from and is recomputed when the record's text is no longer
// that same string (a load, an edit, a move): the first run after a load pays
// for every record it looks at, later runs for a pointer comparison. Only the
// parts a run uses are checked, and only for the records it looks at.
class SearchIndex {
public:
    // Entries for a table of `count` records (new entries start empty).
    void resize(int count);
    void clear();
    int size() const { return static_cast<int>(m_nameSources.size()); }

    // Valid until the next call for another record.
    QStringView folded(int i, const DanceRecord& record);
    const QString& upperName(int i, const DanceRecord& record);
    const QString& upperComment(int i, const DanceRecord& record);
    int countryId(int i, const DanceRecord& record);
    int choreographerId(int i, const DanceRecord& record);

    // The distinct lower-cased countries met so far, by id.
    const std::vector<QString>& countries() const { return m_countries; }
    // The id a lower-cased choreographer has or will have.
    int choreographerIdOf(const QString& lower);

private:
    // A folded name's place in the arena.
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    struct Text {
        QString source;
        QString derived;
        bool valid = false;
    };
    struct Key {
        QString source;
        int id = -1;
    };

    // Same string, not only equal text: a record's text can only keep its
    // data pointer while nobody changed it, since this index holds a reference.
    static bool same(const QString& a, const QString& b)
    {
        return a.constData() == b.constData() && a.size() == b.size();
    }
    // Brings name entry i up to date with the record.
    void checkName(size_t i, const DanceRecord& record);
    void compactArena();

    // The names: the text each entry was computed from, whether it was, its
    // folded form in the arena and its upper-cased form. The folded names sit
    // one after the other in table order (a changed name is appended, and the
    // arena is rebuilt when a third of it is out of use), so that a name search
    // reads one block of memory from start to end.
    std::vector<QString> m_nameSources;
    std::vector<char> m_nameValid;
    std::vector<Span> m_foldedSpans;
    std::vector<QString> m_upperNames;
    std::vector<char16_t> m_arena;
    std::size_t m_arenaInUse = 0;
    std::vector<Text> m_comments;
    std::vector<Key> m_countryKeys;
    std::vector<Key> m_choreographerKeys;

    QHash<QString, int> m_countryIds;
    std::vector<QString> m_countries;
    QHash<QString, int> m_choreographerIds;
};
