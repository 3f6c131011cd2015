#pragma once

#include "selector/countryhierarchy.h"

#include <QDialog>
#include <QStringList>

#include <array>

class CountryHierarchyEditor;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

// The window "Define Country Hierarchy": 16 rows of a "Region" box and a wide
// "List of countries in region" box, the drop-down "Add countries to list"
// beside the selected row, "&Save Hierarchy" and the four help lines. The
// rules are the editor's; the window holds only what is being typed. A click
// in a row's box selects the row: its boxes turn white, the others take the
// window's background, and the drop-down moves beside it. Not modal; the
// editor must outlive the window. UI thread only.
class CountryHierarchyWindow : public QDialog {
    Q_OBJECT
public:
    explicit CountryHierarchyWindow(CountryHierarchyEditor& editor, QWidget* parent = nullptr);

    // The "Country Hierarchy" menu command: the rows are filled from the
    // stored regions (edits not saved are dropped), no row is selected, and
    // the window comes up with the focus.
    void showAndRefill();

    QLineEdit* regionBox(int row) const { return m_regions[static_cast<size_t>(row)]; }
    QLineEdit* listBox(int row) const { return m_lists[static_cast<size_t>(row)]; }
    QComboBox* dropDown() const { return m_dropDown; }
    QPushButton* saveButton() const { return m_save; }
    // -1 while no row is selected.
    int selectedRow() const { return m_selected; }
    // The rows as typed.
    CountryHierarchy::Rows rows() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int rowOf(const QObject* box) const;
    void selectRow(int row);
    void showRowColours();
    void refillDropDown();
    void refillRows();
    void countryChosen(int index);

    CountryHierarchyEditor& m_editor;
    std::array<QLineEdit*, CountryHierarchy::RowCount> m_regions{};
    std::array<QLineEdit*, CountryHierarchy::RowCount> m_lists{};
    // Each region box's text before the user's last edit: a "(" that came in is told.
    std::array<QString, CountryHierarchy::RowCount> m_namesBefore;
    QGridLayout* m_grid = nullptr;
    QComboBox* m_dropDown = nullptr;
    QStringList m_dropDownCountries;
    QPushButton* m_save = nullptr;
    int m_selected = -1;
};
