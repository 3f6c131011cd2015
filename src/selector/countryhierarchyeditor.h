#pragma once

#include "selector/countryhierarchy.h"

#include <QString>
#include <QStringList>

#include <optional>

class PickLists;
class Prompts;
class Selector;
struct Settings;

// What the "Define Country Hierarchy" window does, without the window: what
// it is filled from, the checks of its gestures (with their message boxes)
// and "&Save Hierarchy". The regions are kept in the running settings'
// countryGroups, which the next write of the settings file stores; the
// Selector's Country list (and the pick list it is rebuilt from at each
// database opening) gets them at once. UI thread only; every part passed in
// must outlive the editor.
class CountryHierarchyEditor {
public:
    CountryHierarchyEditor(Settings& settings, PickLists& lists, Selector& selector, Prompts& prompts);

    // The drop-down's countries: the Country list's entries that are countries.
    QStringList dropDownCountries() const;
    // The rows as the stored region entries give them.
    CountryHierarchy::Rows storedRows() const;

    // A country chosen in the drop-down for `row`: the row's list with the
    // country and ", " appended; nothing, after the message "The Region must
    // not be blank", when the row has no region name.
    std::optional<QString> addCountry(const CountryHierarchy::Row& row, const QString& country);
    // The region name box changed from `before` to `after` by the user: a "("
    // that came in shows the parenthesis message (the text stays as it is).
    void regionNameEdited(const QString& before, const QString& after);

    // "&Save Hierarchy": stores the regions, rebuilds the Country list and
    // selects "All Countries" again (the filter runs). A region name that
    // still holds "(" shows the parenthesis message and saves nothing
    // (false).
    bool save(const CountryHierarchy::Rows& rows);

private:
    Settings& m_settings;
    PickLists& m_lists;
    Selector& m_selector;
    Prompts& m_prompts;
};
