/*
 * Shows a dance's attributes as radio buttons and check boxes and passes changes on to
 * DanceEditScreen. Each button's id in its group is the value stored in the record, so a click
 * hands the id to the screen's setter (Preferred as a bool), and showRecord() picks the button by
 * comparing ids. The constructor leaves the Type, Style and Repertoire captions empty until
 * applyCaptions() fills them. Clicks are wired to signals that setChecked() does not emit, so
 * showing a record never writes back to the screen.
 */
#include "ui/maintenance/danceattributes.h"

#include "database/dancerecord.h"
#include "maintenance/danceeditscreen.h"
#include "settings/brightcolor.h"
#include "ui/accessiblename.h"
#include "ui/maintenance/vbcolour.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The Energy options from top to bottom: Slow, middle-slow, Medium, middle-fast, Fast.
constexpr std::array<int, 5> EnergyValues{1, 4, 2, 5, 3};

void tighten(QLayout* layout)
{
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(1);
}

} // namespace

// frame() already runs in the initializer list; it may, because it needs only the QWidget base and
// touches no member of this class.
DanceAttributes::DanceAttributes(DanceEditScreen& screen, QWidget* parent)
    : QWidget(parent)
    , m_screen(screen)
    , m_typeFrame(frame(QStringLiteral("Type")))
    , m_complexityFrame(frame(QStringLiteral("Complexity")))
    , m_energyFrame(frame(QStringLiteral("Energy")))
    , m_styleFrame(frame(QStringLiteral("Style")))
    , m_repertoireFrame(frame(QStringLiteral("Repertoire")))
    , m_preferredFrame(frame(QStringLiteral("Mark as Preferred")))
    , m_typeGroup(new QButtonGroup(this))
    , m_complexityGroup(new QButtonGroup(this))
    , m_energyGroup(new QButtonGroup(this))
    , m_styleGroup(new QButtonGroup(this))
    , m_preferredGroup(new QButtonGroup(this))
{
    // Ids run from 1 to 8, while the arrays and the screen's caption calls count from 0: type 3 is
    // m_type[2].
    for (int i = 0; i < 8; ++i)
        m_type[static_cast<std::size_t>(i)] = option(m_typeFrame, m_typeGroup, QString(), i + 1);
    option(m_complexityFrame, m_complexityGroup, QStringLiteral("Easy"), 1);
    option(m_complexityFrame, m_complexityGroup, QStringLiteral("Medium"), 2);
    option(m_complexityFrame, m_complexityGroup, QStringLiteral("Difficult"), 3);
    const QString energyCaptions[] = {QStringLiteral("      Slow"), QString(), QStringLiteral("      Medium"),
                                      QString(), QStringLiteral("      Fast")};
    for (std::size_t i = 0; i < EnergyValues.size(); ++i) {
        // The id is the stored value, not the position: the second button from the top sends 4 to
        // setEnergy(), and a record with Energy 3 checks the bottom one.
        QRadioButton* button = option(m_energyFrame, m_energyGroup, energyCaptions[i], EnergyValues[i]);
        // The two middle options have no caption; a screen reader still names them.
        if (energyCaptions[i].isEmpty())
            button->setAccessibleName(EnergyValues[i] == 4 ? QStringLiteral("Medium - Slow")
                                                           : QStringLiteral("Medium - Fast"));
    }
    for (int i = 0; i < 8; ++i)
        m_style[static_cast<std::size_t>(i)] = option(m_styleFrame, m_styleGroup, QString(), i + 1);
    // Style has a button for 0, so a record without a style still shows a choice; Type and
    // Complexity have none, and a 0 there leaves their frames unchecked.
    option(m_styleFrame, m_styleGroup, QStringLiteral("None"), 0);
    option(m_preferredFrame, m_preferredGroup, QStringLiteral("Yes Make Bold"), 1);
    option(m_preferredFrame, m_preferredGroup, QStringLiteral("No Don't Bold"), 0);

    QLayout* repertoire = m_repertoireFrame->layout();
    for (int i = 0; i < 8; ++i) {
        auto* box = new QCheckBox(m_repertoireFrame);
        m_repertoire[static_cast<std::size_t>(i)] = box;
        repertoire->addWidget(box);
        // i is captured by value because the loop variable is gone by the time of a click. It is
        // also the number of the bit that showRecord() reads for this box.
        connect(box, &QCheckBox::clicked, this, [this, i](bool ticked) { m_screen.setRepertoireBox(i, ticked); });
    }

    connect(m_typeGroup, &QButtonGroup::idClicked, this, [this](int id) { m_screen.setType(id); });
    connect(m_complexityGroup, &QButtonGroup::idClicked, this, [this](int id) { m_screen.setComplexity(id); });
    connect(m_energyGroup, &QButtonGroup::idClicked, this, [this](int id) { m_screen.setEnergy(id); });
    connect(m_styleGroup, &QButtonGroup::idClicked, this, [this](int id) { m_screen.setStyle(id); });
    connect(m_preferredGroup, &QButtonGroup::idClicked, this, [this](int id) { m_screen.setPreferred(id == 1); });

    // Type and Style stand side by side above Complexity and Energy; the
    // window places Repertoire and "Mark as Preferred", which stay when wide.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    grid->addWidget(m_typeFrame, 0, 0);
    grid->addWidget(m_styleFrame, 0, 1);
    grid->addWidget(m_complexityFrame, 1, 0);
    grid->addWidget(m_energyFrame, 1, 1);
    // The empty third row takes the spare height, which keeps the frames together at the top.
    grid->setRowStretch(2, 1);
}

// The layout made here is what option() and the repertoire loop later fetch through layout(), so a
// box made without it could not take buttons.
QGroupBox* DanceAttributes::frame(const QString& caption)
{
    auto* box = new QGroupBox(caption, this);
    Accessible::name(box, caption);
    auto* layout = new QVBoxLayout(box);
    tighten(layout);
    return box;
}

QRadioButton* DanceAttributes::option(QGroupBox* frame, QButtonGroup* group, const QString& caption, int value)
{
    auto* button = new QRadioButton(caption, frame);
    // The Energy captions begin with blanks for their position on screen; the accessible name
    // drops them.
    Accessible::name(button, caption.trimmed());
    group->addButton(button, value);
    frame->layout()->addWidget(button);
    return button;
}

void DanceAttributes::applyCaptions()
{
    for (int i = 0; i < 8; ++i) {
        QRadioButton* type = m_type[static_cast<std::size_t>(i)];
        const QString caption = m_screen.typeCaption(i);
        type->setText(caption);
        Accessible::name(type, caption);
        // Each type in its own colour, the text white on dark ones.
        const int rgb = m_screen.typeColour(i);
        // The Window colour is painted only with auto-fill on. Button and ButtonText get the same
        // pair, for styles that draw with those roles.
        type->setAutoFillBackground(true);
        QPalette palette = type->palette();
        const QColor text = IsBrightColor(rgb) ? QColor(Qt::black) : QColor(Qt::white);
        palette.setColor(QPalette::Window, VbColour::toQColor(rgb));
        palette.setColor(QPalette::Button, VbColour::toQColor(rgb));
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::ButtonText, text);
        type->setPalette(palette);
        QRadioButton* style = m_style[static_cast<std::size_t>(i)];
        style->setText(m_screen.styleCaption(i));
        Accessible::name(style, style->text());
        QCheckBox* repertoire = m_repertoire[static_cast<std::size_t>(i)];
        repertoire->setText(m_screen.repertoireCaption(i));
        Accessible::name(repertoire, repertoire->text());
    }
}

void DanceAttributes::check(QButtonGroup* group, int value)
{
    // Every option is cleared first: a value without an option (Energy 0) shows none.
    const QSignalBlocker quiet(group);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
    // loop and restored after it. With Energy 0, ids 1 to 5 all compare unequal and the whole
    // group ends up clear.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == value);
    group->setExclusive(true);
}

void DanceAttributes::showRecord(const DanceRecord& record)
{
    check(m_typeGroup, record.Type);
    check(m_complexityGroup, record.Complexity);
    check(m_energyGroup, record.Energy);
    check(m_styleGroup, record.Style);
    // Just the value 1 means preferred; any other number checks "No Don't Bold".
    check(m_preferredGroup, record.Preferred == 1 ? 1 : 0);
    for (int i = 0; i < 8; ++i) {
        QCheckBox* box = m_repertoire[static_cast<std::size_t>(i)];
        const QSignalBlocker quiet(box);
        // Bit i belongs to box i: a Repertoire of 5 is binary 101 and ticks boxes 0 and 2.
        box->setChecked((record.Repertoire >> i) & 1);
    }
}

void DanceAttributes::setWide(bool wide)
{
    // Hiding does not touch the checked state, so showRecord() can run while wide and the frames
    // come back with the right values.
    for (QGroupBox* box : {m_typeFrame, m_complexityFrame, m_energyFrame, m_styleFrame})
        box->setVisible(!wide);
}
