/*
 * Puts region names and country lists into a grid of line edits and hands what the user enters to
 * a CountryHierarchyEditor. One row index serves the boxes, the remembered names and the editor's
 * stored rows. Filling goes from the editor into the boxes; editing a region name or choosing a
 * country calls the editor at once, and the save button sends the rows as they stand in the boxes.
 * A single drop-down is shared by the rows and moves to the selected one.
 */
#include "ui/settings/countryhierarchywindow.h"

#include "selector/countryhierarchyeditor.h"
#include "ui/accessiblename.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

const char* const HelpLines[] = {
    "To add a region, type in the region name in the first column. ",
    "To add countries to a region, first click on the region name.  The selected region line will turn white and a "
    "dropdown box will appear on the right.   Use the drop down box to add countries to the list of countries. ",
    "To delete countries from a region, simply backspace over the country you want to remove. ",
    "Regions will appear at the top of the country selector on the main screen."};

constexpr int HeaderRows = 1;
constexpr int DropDownColumn = 2;

// Changes a copy of the box's own palette, so its other colours stay. setColor without a colour
// group sets active, inactive and disabled alike, which keeps a row's look when the window loses
// focus.
void paintBox(QLineEdit* box, const QColor& base, const QColor& text)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    box->setPalette(palette);
}

} // namespace

CountryHierarchyWindow::CountryHierarchyWindow(CountryHierarchyEditor& editor, QWidget* parent)
    : QDialog(parent)
    , m_editor(editor)
{
    setWindowTitle(QStringLiteral("Define Country Hierarchy"));
    setObjectName(QStringLiteral("countryHierarchy"));

    auto* help = new QVBoxLayout;
    for (const char* line : HelpLines) {
        auto* label = new QLabel(QString::fromLatin1(line), this);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        help->addWidget(label);
    }

    const int charWidth = fontMetrics().averageCharWidth();
    m_grid = new QGridLayout;
    m_grid->setVerticalSpacing(2);
    m_grid->addWidget(new QLabel(QStringLiteral("Region"), this), 0, 0);
    m_grid->addWidget(new QLabel(QStringLiteral("List of countries in region"), this), 0, 1);
    for (int row = 0; row < CountryHierarchy::RowCount; ++row) {
        auto* region = new QLineEdit(this);
        region->setObjectName(QStringLiteral("region%1").arg(row + 1));
        Accessible::name(region, QStringLiteral("Region %1").arg(row + 1));
        region->setMinimumWidth(charWidth * 18);
        auto* list = new QLineEdit(this);
        list->setObjectName(QStringLiteral("countries%1").arg(row + 1));
        Accessible::name(list, QStringLiteral("List of countries in region %1").arg(row + 1));
        list->setMinimumWidth(charWidth * 80);
        // The filter sees a press or a focus change before the box does, so either box of a row
        // can select it.
        for (QLineEdit* box : {region, list})
            box->installEventFilter(this);
        // textEdited comes from the user's edits and not from setText, so filling the rows does
        // not reach the editor. exchange returns the old text while storing the new: adding "(" to
        // "North" calls regionNameEdited("North", "North(").
        connect(region, &QLineEdit::textEdited, this, [this, row](const QString& after) {
            const QString before = std::exchange(m_namesBefore[static_cast<size_t>(row)], after);
            m_editor.regionNameEdited(before, after);
        });
        m_grid->addWidget(region, HeaderRows + row, 0);
        m_grid->addWidget(list, HeaderRows + row, 1);
        m_regions[static_cast<size_t>(row)] = region;
        m_lists[static_cast<size_t>(row)] = list;
    }
    m_grid->setColumnStretch(1, 1);

    const QString dropDownCaption = QStringLiteral("Add countries to list");
    m_dropDown = new QComboBox(this);
    m_dropDown->setObjectName(QStringLiteral("addCountries"));
    m_dropDown->setPlaceholderText(dropDownCaption);
    Accessible::name(m_dropDown, dropDownCaption);
    // Room for the caption and the arrow; the column keeps it while the
    // drop-down is hidden, so the rows do not move when it appears.
    const int dropDownWidth = fontMetrics().horizontalAdvance(dropDownCaption) + charWidth * 8;
    m_dropDown->setMinimumWidth(dropDownWidth);
    m_grid->setColumnMinimumWidth(DropDownColumn, dropDownWidth);
    m_dropDown->setMaxVisibleItems(20);
    m_dropDown->hide();
    // Activated, not a change of index: the same country may be added twice in a row.
    connect(m_dropDown, &QComboBox::activated, this, &CountryHierarchyWindow::countryChosen);

    m_save = new QPushButton(QStringLiteral("&Save Hierarchy"), this);
    m_save->setObjectName(QStringLiteral("saveHierarchy"));
    // A QDialog clicks an auto-default button on Enter, so without this Enter in a text box would
    // save the hierarchy.
    m_save->setAutoDefault(false);
    Accessible::name(m_save, m_save->text());
    connect(m_save, &QPushButton::clicked, this, [this] { m_editor.save(rows()); });
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(m_save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(help);
    layout->addLayout(m_grid);
    layout->addLayout(saveRow);
    showRowColours();
}

CountryHierarchy::Rows CountryHierarchyWindow::rows() const
{
    CountryHierarchy::Rows rows;
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = {m_regions[i]->text(), m_lists[i]->text()};
    return rows;
}

void CountryHierarchyWindow::showAndRefill()
{
    // The activation that follows show() may call this again; it then returns early if the
    // countries are unchanged.
    refillDropDown();
    refillRows();
    show();
    raise();
    activateWindow();
}

void CountryHierarchyWindow::refillRows()
{
    const CountryHierarchy::Rows stored = m_editor.storedRows();
    for (size_t i = 0; i < stored.size(); ++i) {
        m_regions[i]->setText(stored[i].name);
        m_lists[i]->setText(stored[i].countryList);
        // setText sends no textEdited, so the remembered name is set by hand here; otherwise the
        // next edit would report a stale text as the one before it.
        m_namesBefore[i] = stored[i].name;
    }
    // Has to precede showRowColours, which paints the row equal to m_selected white; -1 matches no
    // row.
    m_selected = -1;
    m_dropDown->hide();
    showRowColours();
}

void CountryHierarchyWindow::refillDropDown()
{
    QStringList countries = m_editor.dropDownCountries();
    // This runs on each activation of the window, so an unchanged list leaves the box as it is.
    if (countries == m_dropDownCountries)
        return;
    // Keeps the same order as the box's items, because countryChosen looks up the activated index
    // in this list.
    m_dropDownCountries = std::move(countries);
    m_dropDown->clear();
    m_dropDown->addItems(m_dropDownCountries);
    m_dropDown->setCurrentIndex(-1);
}

bool CountryHierarchyWindow::event(QEvent* event)
{
    // The countries may have changed while another window was in front (a
    // database opened, a dance edited).
    if (event->type() == QEvent::WindowActivate)
        refillDropDown();
    return QDialog::event(event);
}

// Only observes: the event goes on to the base class, so a click still places the cursor in the
// box. Focus gained for another reason, such as the window becoming active, leaves the selection
// alone.
bool CountryHierarchyWindow::eventFilter(QObject* watched, QEvent* event)
{
    const int row = rowOf(watched);
    if (row >= 0) {
        if (event->type() == QEvent::MouseButtonPress) {
            selectRow(row);
        } else if (event->type() == QEvent::FocusIn) {
            // The keyboard reaches a row as a click does.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                selectRow(row);
        }
    }
    return QDialog::eventFilter(watched, event);
}

int CountryHierarchyWindow::rowOf(const QObject* box) const
{
    for (int row = 0; row < CountryHierarchy::RowCount; ++row) {
        if (m_regions[static_cast<size_t>(row)] == box || m_lists[static_cast<size_t>(row)] == box)
            return row;
    }
    return -1;
}

void CountryHierarchyWindow::selectRow(int row)
{
    if (row == m_selected)
        return;
    m_selected = row;
    showRowColours();
    // Leaves the old cell before taking the new one. On the first selection the drop-down is in no
    // cell yet, and the removal does nothing.
    m_grid->removeWidget(m_dropDown);
    m_grid->addWidget(m_dropDown, HeaderRows + row, DropDownColumn);
    m_dropDown->show();
}

void CountryHierarchyWindow::showRowColours()
{
    const QColor background = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    for (int row = 0; row < CountryHierarchy::RowCount; ++row) {
        const bool selected = row == m_selected;
        for (QLineEdit* box : {m_regions[static_cast<size_t>(row)], m_lists[static_cast<size_t>(row)]})
            paintBox(box, selected ? QColor(Qt::white) : background, selected ? QColor(Qt::black) : text);
    }
}

void CountryHierarchyWindow::countryChosen(int index)
{
    // Without a selected row there is no list to extend, and the index must lie inside the
    // mirrored country list.
    if (m_selected < 0 || index < 0 || index >= m_dropDownCountries.size())
        return;
    const size_t row = static_cast<size_t>(m_selected);
    // Passes the texts in the boxes, not the stored ones, so unsaved typing in the row is kept. An
    // empty result leaves the list as it was.
    const std::optional<QString> list =
        m_editor.addCountry({m_regions[row]->text(), m_lists[row]->text()}, m_dropDownCountries[index]);
    if (list)
        m_lists[row]->setText(*list);
    // Back to the caption, so the box never looks as if it held a lasting choice.
    m_dropDown->setCurrentIndex(-1);
}
