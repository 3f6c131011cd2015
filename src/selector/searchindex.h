#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

class DanceTable;

// What the filter and the searches need from each record, computed once:
// the folded name (FoldAccents), the upper-cased name and comment, and the
// record's lower-cased Country and Choreographer as small numbers, so that
// the country rule runs once per distinct country rather than once per record.
//
// sync() brings the index up to date with the table. It keeps a reference to
// each text it was computed from and recomputes an entry only when the
// record's text is no longer that same string (a load, an edit, a move), so a
// filter run after a load pays for the whole table once and later runs pay for
// a pointer comparison per text.
class SearchIndex {
public:
    void sync(const DanceTable& table);
    void clear();

    int size() const { return static_cast<int>(m_folded.size()); }
    const QString& folded(int i) const { return m_folded[static_cast<size_t>(i)]; }
    const QString& upperName(int i) const { return m_upperName[static_cast<size_t>(i)]; }
    const QString& upperComment(int i) const { return m_upperComment[static_cast<size_t>(i)]; }
    int countryId(int i) const { return m_countryId[static_cast<size_t>(i)]; }
    int choreographerId(int i) const { return m_choreographerId[static_cast<size_t>(i)]; }

    // The distinct lower-cased countries, by id.
    const std::vector<QString>& countries() const { return m_countries; }
    // The id of a lower-cased choreographer; -1 when no record has it.
    int choreographerIdOf(const QString& lower) const { return m_choreographerIds.value(lower, -1); }

private:
    static bool same(const QString& a, const QString& b)
    {
        return a.constData() == b.constData() && a.size() == b.size();
    }
    static int intern(QHash<QString, int>& ids, std::vector<QString>* keys, const QString& lower);

    // The texts the entries were computed from (shared with the records).
    std::vector<QString> m_name;
    std::vector<QString> m_comment;
    std::vector<QString> m_country;
    std::vector<QString> m_choreographer;

    std::vector<QString> m_folded;
    std::vector<QString> m_upperName;
    std::vector<QString> m_upperComment;
    std::vector<int> m_countryId;
    std::vector<int> m_choreographerId;

    QHash<QString, int> m_countryIds;
    std::vector<QString> m_countries;
    QHash<QString, int> m_choreographerIds;
};
