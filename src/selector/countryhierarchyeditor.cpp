#include "selector/countryhierarchyeditor.h"

#include "database/databasecontext.h"
#include "platform/prompts.h"
#include "selector/selectioncriteria.h"
#include "selector/selector.h"
#include "settings/settings.h"

CountryHierarchyEditor::CountryHierarchyEditor(Settings& settings, PickLists& lists, Selector& selector,
                                               Prompts& prompts)
    : m_settings(settings)
    , m_lists(lists)
    , m_selector(selector)
    , m_prompts(prompts)
{
}

QStringList CountryHierarchyEditor::dropDownCountries() const
{
    return CountryHierarchy::dropDownCountries(m_selector.countryEntries());
}

CountryHierarchy::Rows CountryHierarchyEditor::storedRows() const
{
    return CountryHierarchy::rowsFrom(m_settings.countryGroups);
}

std::optional<QString> CountryHierarchyEditor::addCountry(const CountryHierarchy::Row& row, const QString& country)
{
    if (row.name.isEmpty()) {
        m_prompts.message(CountryHierarchy::BlankRegionMessage);
        return std::nullopt;
    }
    return row.countryList + country + QStringLiteral(", ");
}

void CountryHierarchyEditor::regionNameEdited(const QString& before, const QString& after)
{
    if (after.count(QLatin1Char('(')) > before.count(QLatin1Char('(')))
        m_prompts.message(CountryHierarchy::ParenthesisMessage);
}

bool CountryHierarchyEditor::save(const CountryHierarchy::Rows& rows)
{
    // Such an entry would be read back with part of its name in its country
    // list, and the next save would build a garbled entry from that.
    if (CountryHierarchy::rowWithParenthesis(rows) >= 0) {
        m_prompts.message(CountryHierarchy::ParenthesisMessage);
        return false;
    }
    CountryHierarchy::Saved saved = CountryHierarchy::save(m_selector.countryEntries(), rows);
    m_settings.countryGroups = saved.stored;
    // The pick list is what the Country list is rebuilt from when a database
    // opens: the old regions must leave it too.
    m_lists.setCountries(saved.countryEntries);
    m_selector.setLists(std::move(saved.countryEntries), m_selector.choreographerEntries());
    m_selector.selectCountry(QString::fromLatin1(SelectionCriteria::AllCountries));
    return true;
}
