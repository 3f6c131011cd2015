/*
 * Builds the panel of search criteria and keeps it in step with the Selector, which owns the
 * values. User actions call a setter on the Selector, and its change signals lead to sync(), which
 * writes the criteria back into the widgets. For that loop not to feed itself, most connections
 * use signals that only the user triggers; the sliders have none that fits and are guarded by
 * m_syncing. setLook fills in captions and colours that are not known when the widgets are built.
 * An event filter adds keyboard picking to the two editable lists.
 */
#include "ui/selector/criteriacontrols.h"

#include "selector/rowlook.h"
#include "selector/selector.h"
#include "ui/accessiblename.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Spacing follows the font, so the panel keeps its proportions at any dpi.
int tight(const QWidget* widget)
{
    // A fifth of the line height, at least 2: a height of 20 gives 4, a height of 8 gives 2.
    return std::max(2, widget->fontMetrics().height() / 5);
}

void compact(QLayout* layout, const QWidget* widget)
{
    // The sides get twice the margin of top and bottom.
    const int m = tight(widget);
    layout->setContentsMargins(m * 2, m, m * 2, m);
    layout->setSpacing(m);
}

// Black text on a bright colour, white on any other.
QColor textOn(const QColor& background)
{
    // Packed with red in the low byte, the same layout that the queue's row colours use for
    // IsBrightColor.
    const int rgb = background.red() | (background.green() << 8) | (background.blue() << 16);
    return IsBrightColor(rgb) ? QColor(Qt::black) : QColor(Qt::white);
}

QString cut(const QString& text, int length)
{
    return text.size() > length ? text.left(length) : text;
}

} // namespace

CriteriaControls::CriteriaControls(Selector& selector, QWidget* parent)
    : QWidget(parent)
    , m_selector(selector)
{
    setObjectName(QStringLiteral("selectorCriteria"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(tight(this));
    layout->addWidget(buildOptions());
    layout->addWidget(buildLists());
    layout->addWidget(buildWeeks());
    layout->addWidget(buildPeriodAndRepertoire());
    layout->addWidget(buildSwitches());
    layout->addStretch(1);

    // Both signals lead to the same full sync, so no handler has to know which value changed.
    connect(&m_selector, &Selector::criteriaChanged, this, &CriteriaControls::sync);
    connect(&m_selector, &Selector::searchSubstringsChanged, this, &CriteriaControls::sync);
    // Comes last because sync() uses the widgets from all the build functions without checking
    // that they exist.
    sync();
}

QGroupBox* CriteriaControls::frame(const QString& caption, const char* name)
{
    // Created as a child of this panel; the layout it is added to later gives it its final parent.
    auto* box = new QGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    Accessible::name(box, caption);
    return box;
}

QRadioButton* CriteriaControls::option(QButtonGroup* group, const QString& caption, int id, const char* name)
{
    // Has no parent yet: a QButtonGroup does not own its buttons, so the caller has to put the
    // button into a layout. The id is the value sent to the Selector on a click and also ends the
    // object name, as in "type3".
    auto* button = new QRadioButton(caption);
    button->setObjectName(QString::fromLatin1(name) + QString::number(id));
    Accessible::name(button, caption);
    group->addButton(button, id);
    return button;
}

// Builds the four groups of radio buttons. Exclusive choice comes from the QButtonGroups and not
// from the frames, and each button's id doubles as the criterion's value. The type and style
// options start without captions; setLook supplies them.
QWidget* CriteriaControls::buildOptions()
{
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(tight(this));

    // Type: "All Types" and eight coloured options, each with a swatch.
    QGroupBox* typeFrame = frame(QStringLiteral("Type"), "typeFrame");
    auto* typeGrid = new QGridLayout(typeFrame);
    compact(typeGrid, this);
    m_type = new QButtonGroup(this);
    typeGrid->addWidget(option(m_type, QStringLiteral("All Types"), 0, "type"), 0, 0, 1, 4);
    const int swatchSide = fontMetrics().height() * 2 / 3;
    for (int t = 1; t <= 8; ++t) {
        auto* swatch = new QFrame(typeFrame);
        swatch->setObjectName(QStringLiteral("typeSwatch%1").arg(t));
        swatch->setFrameShape(QFrame::Box);
        swatch->setFixedSize(swatchSide, swatchSide);
        swatch->setAutoFillBackground(true);
        m_typeSwatches[static_cast<std::size_t>(t - 1)] = swatch;
        QRadioButton* button = option(m_type, QString(), t, "type");
        // Lets the button show the Window colour that setLook gives it.
        button->setAutoFillBackground(true);
        // Two options to a row below "All Types", each taking a swatch column and a button column:
        // 3 goes to row 2, column 0 and 4 to row 2, column 2, with the buttons one column further
        // right.
        const int row = 1 + (t - 1) / 2;
        const int column = ((t - 1) % 2) * 2;
        typeGrid->addWidget(swatch, row, column, Qt::AlignVCenter);
        typeGrid->addWidget(button, row, column + 1);
    }
    typeGrid->setColumnStretch(1, 1);
    typeGrid->setColumnStretch(3, 1);

    // Style: "All Styles" and eight options.
    QGroupBox* styleFrame = frame(QStringLiteral("Style"), "styleFrame");
    auto* styleGrid = new QGridLayout(styleFrame);
    compact(styleGrid, this);
    m_style = new QButtonGroup(this);
    styleGrid->addWidget(option(m_style, QStringLiteral("All Styles"), -1, "style"), 0, 0, 1, 2);
    // Fills two columns row by row below "All Styles": option 5 goes to row 3, column 0.
    for (int s = 1; s <= 8; ++s)
        styleGrid->addWidget(option(m_style, QString(), s, "style"), 1 + (s - 1) / 2, (s - 1) % 2);

    QGroupBox* complexityFrame = frame(QStringLiteral("Complexity"), "complexityFrame");
    auto* complexityGrid = new QGridLayout(complexityFrame);
    compact(complexityGrid, this);
    m_complexity = new QButtonGroup(this);
    const QString levels[] = {QStringLiteral("All Levels"), QStringLiteral("Easy"), QStringLiteral("Medium"),
                              QStringLiteral("Difficult")};
    for (int c = 0; c < 4; ++c)
        complexityGrid->addWidget(option(m_complexity, levels[c], c, "complexity"), 0, c);
    // The empty column takes the spare width, so the options stay together at the left.
    complexityGrid->setColumnStretch(4, 1);

    // Energy: Slow, Medium and Fast with an unlabelled option between each two.
    QGroupBox* energyFrame = frame(QStringLiteral("Energy"), "energyFrame");
    auto* energyGrid = new QGridLayout(energyFrame);
    compact(energyGrid, this);
    m_energy = new QButtonGroup(this);
    energyGrid->addWidget(option(m_energy, QStringLiteral("All Energies"), 0, "energy"), 0, 0);
    energyGrid->setColumnMinimumWidth(1, fontMetrics().averageCharWidth());
    // Listed from slow to fast as they appear on screen. The ids do not follow that order: the
    // options in between are 4 and 5, so a place in the row must not be used as an energy value.
    const struct {
        int id;
        const char* caption;
        const char* spoken;
    } energies[] = {{1, "Slow", "Slow"},
                    {4, "", "Medium - Slow"},
                    {2, "Medium", "Medium"},
                    {5, "", "Medium - Fast"},
                    {3, "Fast", "Fast"}};
    for (int i = 0; i < 5; ++i) {
        QRadioButton* button = option(m_energy, QString::fromLatin1(energies[i].caption), energies[i].id, "energy");
        // Replaces the name that option() took from the caption, which is empty for the two
        // options in between.
        button->setAccessibleName(QString::fromLatin1(energies[i].spoken));
        button->setToolTip(QString::fromLatin1(energies[i].spoken));
        energyGrid->addWidget(button, 0, 2 + i);
    }
    energyGrid->setColumnStretch(7, 1);

    grid->addWidget(typeFrame, 0, 0);
    grid->addWidget(styleFrame, 0, 1);
    grid->addWidget(complexityFrame, 1, 0, 1, 2);
    grid->addWidget(energyFrame, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // idClicked comes from clicks and not from setChecked(), so sync() can check buttons without
    // calling the Selector again.
    connect(m_type, &QButtonGroup::idClicked, this, [this](int id) { m_selector.setType(id); });
    connect(m_style, &QButtonGroup::idClicked, this, [this](int id) { m_selector.setStyle(id); });
    connect(m_complexity, &QButtonGroup::idClicked, this, [this](int id) { m_selector.setComplexity(id); });
    connect(m_energy, &QButtonGroup::idClicked, this, [this](int id) { m_selector.setEnergy(id); });
    return area;
}

// Builds the two editable lists and the "All Countries" button. Choosing an entry and typing text
// go to different Selector calls, so the Selector can tell a finished choice from a text still
// being edited.
QWidget* CriteriaControls::buildLists()
{
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(tight(this));

    auto makeList = [this](QGroupBox* box, const char* name, const QString& spoken) {
        auto* list = new QComboBox(box);
        list->setObjectName(QString::fromLatin1(name));
        list->setEditable(true);
        // Text typed by the user must not become an entry, since the entries mirror the Selector's
        // list.
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMaxVisibleItems(20);
        // The width follows the minimum length set next and not the longest entry, so a new
        // database does not widen the panel.
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(10);
        list->setAccessibleName(spoken);
        // Filtered on the list and on its line edit, because in an editable combo box the keys and
        // the focus events may reach either one. listOf() maps both back to the list.
        list->installEventFilter(this);
        list->lineEdit()->installEventFilter(this);
        return list;
    };

    m_countryFrame = frame(QStringLiteral("Country"), "countryFrame");
    // For the double click on the frame, which eventFilter turns into a signal.
    m_countryFrame->installEventFilter(this);
    auto* countryLayout = new QVBoxLayout(m_countryFrame);
    compact(countryLayout, this);
    m_country = makeList(m_countryFrame, "countryList", QStringLiteral("Country"));
    m_allCountries = new QRadioButton(QStringLiteral("All Countries"), m_countryFrame);
    m_allCountries->setObjectName(QStringLiteral("allCountries"));
    Accessible::name(m_allCountries, m_allCountries->text());
    // Stands alone and not in a choice between buttons; sync() sets or clears it from the
    // criteria.
    m_allCountries->setAutoExclusive(false);
    countryLayout->addWidget(m_country);
    countryLayout->addWidget(m_allCountries);

    QGroupBox* choreographerFrame = frame(QStringLiteral("Choreographer / Teacher"), "choreographerFrame");
    auto* choreographerLayout = new QVBoxLayout(choreographerFrame);
    compact(choreographerLayout, this);
    m_choreographer = makeList(choreographerFrame, "choreographerList", QStringLiteral("Choreographer / Teacher"));
    choreographerLayout->addWidget(m_choreographer);
    choreographerLayout->addStretch(1);

    row->addWidget(m_countryFrame, 1);
    row->addWidget(choreographerFrame, 1);

    // activated is sent for a choice by the user, not when sync() sets the index.
    connect(m_country, &QComboBox::activated, this,
            [this](int index) { m_selector.selectCountry(m_country->itemText(index)); });
    // Passes on the first 30 characters at most, so of 35 typed the last 5 do not reach the
    // Selector. textEdited, unlike textChanged, stays quiet when the program sets the text.
    connect(m_country->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { m_selector.editCountryText(cut(text, 30)); });
    connect(m_allCountries, &QRadioButton::clicked, this, [this] {
        m_selector.selectCountry(QString::fromLatin1(SelectionCriteria::AllCountries));
        Q_EMIT allCountriesClicked();
    });
    connect(m_choreographer, &QComboBox::activated, this,
            [this](int index) { m_selector.selectChoreographer(m_choreographer->itemText(index)); });
    connect(m_choreographer->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { m_selector.editChoreographerText(text); });
    return area;
}

// Builds two lines that read "Played < [ ] > [ ] weeks ago" and the same for "Taught". The boxes
// are numbered across and then down, 0 to 3, and the arrays here and the one in sync() have to
// keep that order.
QWidget* CriteriaControls::buildWeeks()
{
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(tight(this) * 2, 0, tight(this) * 2, 0);
    grid->setHorizontalSpacing(tight(this));
    grid->setVerticalSpacing(tight(this));
    const QString captions[] = {QStringLiteral("Played < "), QStringLiteral("Taught <")};
    const Selector::WeekBox boxes[] = {Selector::WeekBox::PlayedWithin, Selector::WeekBox::PlayedOver,
                                       Selector::WeekBox::TaughtWithin, Selector::WeekBox::TaughtOver};
    const QString spoken[] = {
        QStringLiteral("Played less than weeks ago"), QStringLiteral("Played more than weeks ago"),
        QStringLiteral("Taught less than weeks ago"), QStringLiteral("Taught more than weeks ago")};
    // Room for four digits, plus one line height for the box's frame and margins.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("0000")) + fontMetrics().height();
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(new QLabel(captions[row], area), row, 0);
        for (int k = 0; k < 2; ++k) {
            // The second line's first box is 1 * 2 + 0 = 2, which is TaughtWithin.
            const int index = row * 2 + k;
            auto* box = new QLineEdit(area);
            box->setObjectName(QStringLiteral("weekBox%1").arg(index));
            box->setAccessibleName(spoken[index]);
            box->setMaxLength(5);
            box->setFixedWidth(boxWidth);
            m_weeks[static_cast<std::size_t>(index)] = box;
            // Columns 1 and 3, leaving column 2 for the ">" label and column 4 for the closing
            // words.
            grid->addWidget(box, row, 1 + k * 2);
            // Captured by value, so each box keeps its own meaning after the loop has ended.
            const Selector::WeekBox which = boxes[index];
            connect(box, &QLineEdit::textEdited, this,
                    [this, which](const QString& text) { m_selector.setWeekBox(which, text); });
        }
        grid->addWidget(new QLabel(QStringLiteral(">"), area), row, 2);
        grid->addWidget(new QLabel(QStringLiteral("weeks ago"), area), row, 4);
    }
    grid->setColumnStretch(5, 1);
    return area;
}

QWidget* CriteriaControls::buildPeriodAndRepertoire()
{
    auto* area = new QWidget(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(tight(this));

    QGroupBox* period = frame(QStringLiteral("Time Period"), "timePeriodFrame");
    auto* grid = new QGridLayout(period);
    compact(grid, this);
    m_useRange = new QCheckBox(QStringLiteral("use specified range"), period);
    m_useRange->setObjectName(QStringLiteral("useYearRange"));
    Accessible::name(m_useRange, m_useRange->text());
    grid->addWidget(m_useRange, 0, 0, 1, 3);
    // Assigns the slider and its value label through the reference parameters, so that one piece
    // of code fills the members for both ends of the range.
    auto slider = [&](const QString& caption, int gridRow, QSlider*& target, QLabel*& value, const char* name) {
        grid->addWidget(new QLabel(caption, period), gridRow, 0);
        target = new QSlider(Qt::Horizontal, period);
        target->setObjectName(QString::fromLatin1(name));
        target->setAccessibleName(caption);
        target->setTracking(true);
        grid->addWidget(target, gridRow, 1);
        value = new QLabel(period);
        value->setObjectName(QString::fromLatin1(name) + QStringLiteral("Value"));
        // Reserves five digits, so the slider keeps its length while the year changes.
        value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, gridRow, 2);
    };
    slider(QStringLiteral("From"), 1, m_from, m_fromValue, "yearFrom");
    slider(QStringLiteral("To"), 2, m_to, m_toValue, "yearTo");
    grid->setColumnStretch(1, 1);

    m_repertoireFrame = frame(QStringLiteral("Repertoire"), "repertoireFrame");
    auto* repertoireGrid = new QGridLayout(m_repertoireFrame);
    compact(repertoireGrid, this);
    // The loop number is the bit in the criteria's repertoireMask as well as the place in the
    // grid: bit 5 goes to row 2, column 1. Captions come from setLook.
    for (int bit = 0; bit < 8; ++bit) {
        auto* box = new QCheckBox(m_repertoireFrame);
        box->setObjectName(QStringLiteral("repertoire%1").arg(bit));
        m_repertoire[static_cast<std::size_t>(bit)] = box;
        repertoireGrid->addWidget(box, bit / 2, bit % 2);
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) { m_selector.setRepertoireBox(bit, on); });
    }

    row->addWidget(period, 1);
    row->addWidget(m_repertoireFrame, 1);

    connect(m_useRange, &QCheckBox::clicked, this, [this](bool on) { m_selector.setUseYearRange(on); });
    // valueChanged is also sent when the program moves the slider. The label follows in both
    // cases, but during sync() nothing may go back to the Selector, or a half-updated panel would
    // overwrite the criteria.
    connect(m_from, &QSlider::valueChanged, this, [this](int year) {
        m_fromValue->setText(QString::number(year));
        if (!m_syncing)
            m_selector.setYearFrom(year);
    });
    connect(m_to, &QSlider::valueChanged, this, [this](int year) {
        m_toValue->setText(QString::number(year));
        if (!m_syncing)
            m_selector.setYearTo(year);
    });
    return area;
}

// Builds the two check boxes and the two clearing buttons. The handlers just call the Selector and
// touch no other control; what the panel shows afterwards comes from sync().
QWidget* CriteriaControls::buildSwitches()
{
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(tight(this) * 2, 0, tight(this) * 2, 0);
    grid->setSpacing(tight(this));
    m_preferred = new QCheckBox(QStringLiteral("Show preferred"), area);
    m_preferred->setObjectName(QStringLiteral("showPreferred"));
    Accessible::name(m_preferred, m_preferred->text());
    m_substrings = new QCheckBox(QStringLiteral("Search using substrings"), area);
    m_substrings->setObjectName(QStringLiteral("searchSubstrings"));
    Accessible::name(m_substrings, m_substrings->text());
    m_clear = new QPushButton(QStringLiteral("&Clr Selections  < ctrl >+c"), area);
    m_clear->setObjectName(QStringLiteral("clearSelections"));
    Accessible::name(m_clear, m_clear->text());
    m_superClear = new QPushButton(QStringLiteral("&Super Clear  < ctrl >+s"), area);
    m_superClear->setObjectName(QStringLiteral("superClear"));
    Accessible::name(m_superClear, m_superClear->text());
    grid->addWidget(m_preferred, 0, 0);
    grid->addWidget(m_substrings, 0, 1);
    grid->addWidget(m_clear, 1, 0);
    grid->addWidget(m_superClear, 1, 1);

    connect(m_preferred, &QCheckBox::clicked, this, [this](bool on) { m_selector.setPreferredOnly(on); });
    connect(m_substrings, &QCheckBox::clicked, this, [this](bool on) { m_selector.setSearchSubstrings(on); });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_selector.clearSelections(); });
    connect(m_superClear, &QPushButton::clicked, this, [this] { m_selector.superClear(); });
    return area;
}

// Applies captions and colours to the widgets made by the build functions. A caption that is empty
// or all blanks hides its option, and the hidden option keeps its id and place, so the numbering
// of the others does not shift.
void CriteriaControls::setLook(const Look& look)
{
    // One loop serves types and styles, as both use the ids 1 to 8. The arrays count from 0, so id
    // 3 reads entry 2.
    for (int t = 1; t <= 8; ++t) {
        const auto at = static_cast<std::size_t>(t - 1);
        QAbstractButton* button = m_type->button(t);
        const QString& caption = look.types[at];
        const bool shown = !caption.trimmed().isEmpty();
        button->setText(caption);
        Accessible::name(button, caption);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Window, look.typeColours[at]);
        // Window and Button, and the two text roles below, are set in pairs so that the colours
        // hold whichever role the platform's style paints with.
        palette.setColor(QPalette::Button, look.typeColours[at]);
        palette.setColor(QPalette::WindowText, textOn(look.typeColours[at]));
        palette.setColor(QPalette::ButtonText, textOn(look.typeColours[at]));
        button->setPalette(palette);
        button->setVisible(shown);
        QWidget* swatch = m_typeSwatches[at];
        QPalette swatchPalette = swatch->palette();
        swatchPalette.setColor(QPalette::Window, look.typeColours[at]);
        swatch->setPalette(swatchPalette);
        // Hidden along with its button, so no swatch is left without an option.
        swatch->setVisible(shown);

        QAbstractButton* style = m_style->button(t);
        style->setText(look.styles[at]);
        Accessible::name(style, look.styles[at]);
        style->setVisible(!look.styles[at].trimmed().isEmpty());
    }
    bool anyRepertoire = false;
    for (std::size_t bit = 0; bit < m_repertoire.size(); ++bit) {
        const bool shown = !look.repertoires[bit].trimmed().isEmpty();
        m_repertoire[bit]->setText(look.repertoires[bit]);
        Accessible::name(m_repertoire[bit], look.repertoires[bit]);
        m_repertoire[bit]->setVisible(shown);
        anyRepertoire = anyRepertoire || shown;
    }
    // With no caption left, the whole frame goes and not just its boxes.
    m_repertoireFrame->setVisible(anyRepertoire);
}

QAbstractButton* CriteriaControls::complexityOption(int value) const
{
    // Null when no option has this id, so a caller has to check. The same holds for the three
    // functions below.
    return m_complexity->button(value);
}

QAbstractButton* CriteriaControls::typeOption(int value) const
{
    return m_type->button(value);
}

QAbstractButton* CriteriaControls::energyOption(int value) const
{
    return m_energy->button(value);
}

QAbstractButton* CriteriaControls::styleOption(int value) const
{
    return m_style->button(value);
}

// Brings one list in line with the Selector. `shown` is the copy of what the combo box holds, and
// listKey steps through these same copies, so it has to change together with the list. The caller
// blocks the list's signals, since clearing and refilling change the current entry.
void CriteriaControls::syncList(QComboBox* list, QStringList& shown, const QStringList& entries, const QString& text)
{
    // Refilling a long list costs; only a new database changes it. (The
    // comparison is cheap while the Selector hands out the same shared list.)
    if (shown != entries) {
        shown = entries;
        list->clear();
        list->addItems(entries);
    }
    // -1 when the text is not an entry, for example a name typed halfway; it is then shown as
    // plain edit text.
    const int index = static_cast<int>(entries.indexOf(text));
    if (index >= 0)
        list->setCurrentIndex(index);
    // Setting the text moves the cursor to the end, so it is left alone when it already matches;
    // otherwise typing in the middle of a word would be disturbed.
    if (list->currentText() != text)
        list->setEditText(text);
}

// Writes all criteria into the widgets, whichever one changed. Three means keep this from calling
// the Selector again: signals sent by user action only, blockers on the groups and lists, and
// m_syncing for the sliders. Values that already match are mostly left untouched, because this
// also runs while the user is typing.
void CriteriaControls::sync()
{
    m_syncing = true;
    const SelectionCriteria& c = m_selector.criteria();
    const auto check = [](QButtonGroup* group, int id) {
        const QSignalBlocker blocker(group);
        // An id without a button changes nothing, and the earlier choice stays checked.
        if (QAbstractButton* button = group->button(id))
            button->setChecked(true);
    };
    check(m_complexity, c.complexity);
    check(m_type, c.type);
    check(m_energy, c.energy);
    check(m_style, c.style);
    if (m_style->button(c.style) == nullptr) {
        // Style 0 has no option of its own: none is checked.
        m_style->setExclusive(false);
        for (QAbstractButton* button : m_style->buttons())
            button->setChecked(false);
        m_style->setExclusive(true);
    }
    {
        const QSignalBlocker countryBlocker(m_country);
        const QSignalBlocker choreographerBlocker(m_choreographer);
        syncList(m_country, m_countryEntries, m_selector.countryEntries(), c.country);
        syncList(m_choreographer, m_choreographerEntries, m_selector.choreographerEntries(), c.choreographer);
    }
    m_allCountries->setChecked(c.allCountries());
    // In the order of m_weeks from buildWeeks: played within, played over, taught within, taught
    // over.
    const QString* weeks[] = {&c.playedWithinWeeks, &c.playedOverWeeks, &c.taughtWithinWeeks, &c.taughtOverWeeks};
    for (std::size_t i = 0; i < m_weeks.size(); ++i) {
        // Compared first, as setText would move the cursor in the box being edited.
        if (m_weeks[i]->text() != *weeks[i])
            m_weeks[i]->setText(*weeks[i]);
    }
    m_useRange->setChecked(c.useYearRange);
    for (QSlider* slider : {m_from, m_to}) {
        // The range has to come before the values, because a slider clamps its value to the range
        // it has at that moment. Changing the range can itself move the slider; m_syncing keeps
        // that from the Selector.
        slider->setRange(m_selector.yearMinimum(), m_selector.yearMaximum());
        slider->setEnabled(c.useYearRange);
        // A tenth of the range, at least 1: 1950 to 2020 gives steps of 7.
        slider->setPageStep(std::max(1, (m_selector.yearMaximum() - m_selector.yearMinimum()) / 10));
    }
    m_from->setValue(c.yearFrom);
    m_to->setValue(c.yearTo);
    // Written directly as well, since setValue sends no signal when the value stays the same, and
    // the label would then keep its old text.
    m_fromValue->setText(QString::number(c.yearFrom));
    m_toValue->setText(QString::number(c.yearTo));
    // Box n stands for bit n: a mask of 5, binary 101, checks boxes 0 and 2.
    for (std::size_t bit = 0; bit < m_repertoire.size(); ++bit)
        m_repertoire[bit]->setChecked((c.repertoireMask & (1u << bit)) != 0);
    m_preferred->setChecked(c.preferredOnly);
    m_substrings->setChecked(m_selector.searchSubstrings());
    m_syncing = false;
}

QComboBox* CriteriaControls::listOf(const QObject* watched) const
{
    for (QComboBox* list : {m_country, m_choreographer}) {
        // The null test matters while buildLists runs: the country list can already send events
        // before the choreographer list is assigned.
        if (list && (watched == list || watched == list->lineEdit()))
            return list;
    }
    return nullptr;
}

bool CriteriaControls::eventFilter(QObject* watched, QEvent* event)
{
    // Consumed here, so the frame itself does not see the double click.
    if (watched == m_countryFrame && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT countryFrameDoubleClicked();
        return true;
    }
    QComboBox* list = listOf(watched);
    // Losing the focus ends the type-ahead, so Tab and Enter work as usual when the user comes
    // back. The event still goes on to the widget.
    if (list && event->type() == QEvent::FocusOut && m_typedAheadIn == list)
        m_typedAheadIn = nullptr;
    // A key that listKey uses stops here; any other key reaches the list and edits its text as
    // usual.
    if (list && event->type() == QEvent::KeyPress && listKey(list, *static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Type-ahead in the Country and Choreographer lists. A character key picks
// the entry by its first character and runs the filter (a blank cycles
// through "  ALL" and the regions, whose entries begin with a blank); Up and
// Down pick the entry above or below. While the user picks this way the
// keyboard stays with the list, so the same letter again moves on to the
// next entry. Once they have, Tab, Shift+Tab and Enter leave the list for
// the search box (its text selected), where a filter run would have put the
// keyboard; a click elsewhere goes where it is.
bool CriteriaControls::listKey(QComboBox* list, const QKeyEvent& key)
{
    // Leaves shortcuts such as Ctrl+C alone. Shift is not among them, so capital letters pick
    // entries too.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int code = key.key();
    // Only after a pick in this same list; without one these keys keep their normal meaning. The
    // mode is cleared before the signal, whose receiver may move the focus.
    if (m_typedAheadIn == list &&
        (code == Qt::Key_Tab || code == Qt::Key_Backtab || code == Qt::Key_Return || code == Qt::Key_Enter)) {
        m_typedAheadIn = nullptr;
        Q_EMIT listLeftFromKeyboard();
        return true;
    }
    const bool country = list == m_country;
    const QString text = key.text();
    // Letters, digits and the blank pick an entry. Punctuation and Backspace fail this test and go
    // to the line edit.
    const bool character = text.size() == 1 && (text.at(0).isLetterOrNumber() || text.at(0) == QLatin1Char(' '));
    if (!character && code != Qt::Key_Up && code != Qt::Key_Down)
        return false;

    m_typedAheadIn = list;
    // True just for the Selector calls below, so code that runs during them can tell a pick by key
    // from one by mouse.
    m_pickingFromKeyboard = true;
    if (character) {
        if (country)
            m_selector.countryKey(text.at(0));
        else
            m_selector.choreographerKey(text.at(0));
    } else {
        const QStringList& entries = country ? m_countryEntries : m_choreographerEntries;
        const SelectionCriteria& c = m_selector.criteria();
        // -1 when the text is no entry. Down then gives 0, and Up gives -2, which is clamped to 0,
        // so both pick the first entry.
        const int current = static_cast<int>(entries.indexOf(country ? c.country : c.choreographer));
        // Stops at the ends without wrapping: with five entries, Down on entry 4 stays at 4, and
        // the test below then skips the Selector call.
        const int next = std::clamp(current + (code == Qt::Key_Down ? 1 : -1), 0, static_cast<int>(entries.size()) - 1);
        if (!entries.isEmpty() && next != current) {
            if (country)
                m_selector.selectCountry(entries[next]);
            else
                m_selector.selectChoreographer(entries[next]);
        }
    }
    m_pickingFromKeyboard = false;
    // Reports the key as used even when the choice did not move, so the combo box does not act on
    // it as well.
    return true;
}
