#include "selector/searchindex.h"

#include "database/dancetable.h"
#include "selector/foldaccents.h"

void SearchIndex::clear()
{
    *this = SearchIndex();
}

int SearchIndex::intern(QHash<QString, int>& ids, std::vector<QString>* keys, const QString& lower)
{
    const auto found = ids.constFind(lower);
    if (found != ids.constEnd())
        return found.value();
    const int id = static_cast<int>(ids.size());
    ids.insert(lower, id);
    if (keys)
        keys->push_back(lower);
    return id;
}

void SearchIndex::sync(const DanceTable& table)
{
    const size_t n = static_cast<size_t>(table.count());
    if (m_folded.size() != n) {
        m_name.resize(n);
        m_comment.resize(n);
        m_country.resize(n);
        m_choreographer.resize(n);
        m_folded.resize(n);
        m_upperName.resize(n);
        m_upperComment.resize(n);
        // -1 marks an entry not computed yet: its texts may look "the same"
        // as the empty strings a new entry starts with.
        m_countryId.resize(n, -1);
        m_choreographerId.resize(n, -1);
    }
    for (size_t i = 0; i < n; ++i) {
        const DanceRecord& record = table[static_cast<int>(i)];
        const bool fresh = m_countryId[i] < 0;
        if (fresh || !same(m_name[i], record.DisplayName)) {
            m_name[i] = record.DisplayName;
            m_folded[i] = FoldAccents(record.DisplayName);
            m_upperName[i] = record.DisplayName.toUpper();
        }
        if (fresh || !same(m_comment[i], record.Comment)) {
            m_comment[i] = record.Comment;
            m_upperComment[i] = record.Comment.toUpper();
        }
        if (fresh || !same(m_country[i], record.Country)) {
            m_country[i] = record.Country;
            m_countryId[i] = intern(m_countryIds, &m_countries, record.Country.toLower());
        }
        if (fresh || !same(m_choreographer[i], record.Choreographer)) {
            m_choreographer[i] = record.Choreographer;
            m_choreographerId[i] = intern(m_choreographerIds, nullptr, record.Choreographer.toLower());
        }
    }
}
