/*
 * Builds the Setup controls for one database and keeps them in step with a SetupModel. The
 * constructor creates and connects the controls, and fill() then copies the model's values into
 * them. In the other direction, user edits are written to the model as they happen, and most of
 * them also emit typed(), with a length warning or an empty string. The connections rely on
 * signals that setText and setChecked do not send, such as textEdited and clicked, so fill() does
 * not write back into the model. Caption colours are painted separately, from the model's current
 * colours and slider target.
 */
#include "ui/settings/setupdatabasesection.h"

#include "settings/setupchecks.h"
#include "settings/setupmodel.h"
#include "ui/settings/setupfolderchooser.h"
#include "ui/settings/setuplengthwarnings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The lowest byte is red, then green, then blue, the reverse of the order in the resulting name:
// 0xD0E0F0 gives "#f0e0d0".
QString colourName(int rgb)
{
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF).name();
}

int number(DatabaseId db)
{
    return db == DatabaseId::International ? 1 : 2;
}

QLabel* small(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

} // namespace

// The model and the path mapper are held by reference, here and in the folder choosers, so both
// must outlive the section. The boxes stay empty until fill() is called.
SetupDatabaseSection::SetupDatabaseSection(DatabaseId db, SetupModel& model, const PathMapper& paths, QWidget* parent)
    : QGroupBox(parent)
    , m_db(db)
    , m_model(model)
{
    setObjectName(QStringLiteral("database%1Section").arg(number(db)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);

    auto* nickRow = new QHBoxLayout;
    nickRow->addWidget(small(QStringLiteral("Database %1 nickame").arg(number(db)), this));
    m_nickname = new QLineEdit(this);
    m_nickname->setAccessibleName(QStringLiteral("Database %1 nickame").arg(number(db)));
    nickRow->addWidget(m_nickname, 1);
    layout->addLayout(nickRow);
    // The model is updated first because updateHeading reads the nickname back from it.
    connect(m_nickname, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.values().setNickname(m_db, text);
        updateHeading();
        Q_EMIT typed(SetupLengthWarnings::warning(SetupLengthWarnings::Field::Nickname, text, this));
    });

    // Both choosers must exist before buildFolders, which places them in its grid and connects to
    // their signals.
    m_addFolder = new SetupFolderChooser(paths, QStringLiteral("  Initial path for MP3 files:"), this);
    m_logFolder = new SetupFolderChooser(paths, QStringLiteral(" Path for files played today:"), this);
    layout->addWidget(buildFolders());
    layout->addWidget(buildCaptions());
    layout->addWidget(buildChoices());
    updateHeading();
}

QWidget* SetupDatabaseSection::buildFolders()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(small(QStringLiteral("  Initial path for MP3 files:"), box), 0, 0);
    grid->addWidget(m_addFolder, 0, 1);
    // Label and chooser share a widget of their own, so applyShowWide can hide the whole line with
    // one call.
    m_logFolderRow = new QWidget(box);
    auto* logRow = new QHBoxLayout(m_logFolderRow);
    logRow->setContentsMargins(0, 0, 0, 0);
    logRow->addWidget(small(QStringLiteral(" Path for files played today:"), m_logFolderRow));
    logRow->addWidget(m_logFolder, 1);
    grid->addWidget(m_logFolderRow, 1, 0, 1, 2);
    m_showWide = new QCheckBox(QStringLiteral("Show wide"), box);
    grid->addWidget(m_showWide, 2, 0, 1, 2);
    // The choosers emit edited without the text, so the folder is read back from the box. No
    // length rule applies to folders, hence the empty warning.
    connect(m_addFolder, &SetupFolderChooser::edited, this, [this] {
        m_model.values().setAddFolder(m_db, m_addFolder->storedFolder());
        Q_EMIT typed(QString());
    });
    connect(m_logFolder, &SetupFolderChooser::edited, this, [this] {
        m_model.values().setLogFolder(m_db, m_logFolder->storedFolder());
        Q_EMIT typed(QString());
    });
    // A display choice only: nothing is stored in the model.
    connect(m_showWide, &QCheckBox::toggled, this, &SetupDatabaseSection::applyShowWide);
    return box;
}

void SetupDatabaseSection::applyShowWide(bool wide)
{
    // Wide: the first folder takes the whole row for a long path; the second
    // steps aside meanwhile.
    m_logFolderRow->setVisible(!wide);
    m_addFolder->box()->setMinimumWidth(wide ? 360 : 0);
}

QWidget* SetupDatabaseSection::buildCaptions()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    grid->addWidget(small(QStringLiteral("Type Captions"), box), 0, 0);
    grid->addWidget(small(QStringLiteral("Style Captions"), box), 0, 1);
    grid->addWidget(small(QStringLiteral("Repertoire Captions"), box), 0, 2);
    using Field = SetupLengthWarnings::Field;
    // Makes one caption box whose edits go through store and then emit typed() with the warning
    // for its field. The connection outlives this call, so field, store and edit are captured by
    // value; a reference to a parameter would dangle.
    auto makeBox = [this, box](const QString& name, Field field, std::function<void(const QString&)> store) {
        auto* edit = new QLineEdit(box);
        edit->setAccessibleName(name);
        connect(edit, &QLineEdit::textEdited, this, [this, field, store, edit](const QString& text) {
            store(text);
            Q_EMIT typed(SetupLengthWarnings::warning(field, text, edit));
        });
        return edit;
    };
    for (int i = 0; i < 8; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The setter captures i by value, so each box keeps its own caption index: "Type Caption
        // 3" writes index 2.
        m_types[at] = makeBox(QStringLiteral("Type Caption %1").arg(i + 1), Field::TypeCaption,
                              [this, i](const QString& t) { m_model.values().setTypeCaption(m_db, i, t); });
        // Only type captions have a colour that the sliders can target, so only their boxes are
        // watched for clicks.
        m_types[at]->installEventFilter(this);
        m_styles[at] = makeBox(QStringLiteral("Style Caption %1").arg(i + 1), Field::StyleCaption,
                               [this, i](const QString& t) { m_model.values().setStyleCaption(m_db, i, t); });
        m_repertoires[at] = makeBox(QStringLiteral("Repertoire Caption %1").arg(i + 1), Field::RepertoireCaption,
                                    [this, i](const QString& t) { m_model.values().setRepertoireCaption(m_db, i, t); });
        grid->addWidget(m_types[at], i + 1, 0);
        grid->addWidget(m_styles[at], i + 1, 1);
        grid->addWidget(m_repertoires[at], i + 1, 2);
    }
    return box;
}

QWidget* SetupDatabaseSection::buildChoices()
{
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);

    auto* pauseRow = new QHBoxLayout;
    pauseRow->addWidget(small(QStringLiteral("Pause between dances:"), box));
    m_pause = new QLineEdit(box);
    m_pause->setAccessibleName(QStringLiteral("Pause between dances:"));
    m_pause->setMaxLength(4);
    m_pause->setFixedWidth(44);
    pauseRow->addWidget(m_pause);
    pauseRow->addWidget(small(QStringLiteral("seconds"), box));
    pauseRow->addStretch(1);
    grid->addLayout(pauseRow, 0, 0, 1, 2);
    connect(m_pause, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Shows the text as the pause rule returns it. setText only runs when the rule changed
        // something, since it moves the cursor to the end; it sends no textEdited, so this handler
        // does not call itself.
        const QString ruled = SetupChecks::pauseText(text);
        if (ruled != text)
            m_pause->setText(ruled);
        // Stores the ruled text, not the raw one, so box and model agree before the signals go
        // out.
        m_model.values().setPauseText(m_db, ruled);
        Q_EMIT typed(QString());
        Q_EMIT atOnceChanged();
    });

    // Builds a captioned row with two radio buttons and returns them through the reference
    // parameters, which are members of the section. The group makes the two exclude each other
    // without touching the other pair.
    auto pair = [this, box](const QString& caption, QRadioButton*& first, const QString& a, QRadioButton*& second,
                            const QString& b) {
        auto* row = new QWidget(box);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(small(caption, row));
        auto* group = new QButtonGroup(row);
        first = new QRadioButton(a, row);
        second = new QRadioButton(b, row);
        group->addButton(first);
        group->addButton(second);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addStretch(1);
        return row;
    };
    grid->addWidget(pair(QStringLiteral("For playing dance show:"), m_showCountry, QStringLiteral("Country"),
                         m_showChoreographer, QStringLiteral("Choreographer")),
                    1, 0, 1, 2);
    grid->addWidget(pair(QStringLiteral("Colors"), m_coloursByType, QStringLiteral("Types"), m_coloursByDifficulty,
                         QStringLiteral("Difficulty")),
                    2, 0, 1, 2);
    // These connections need the members that the pair() calls above have set. clicked answers the
    // user alone, whereas toggled would also fire when fill() checks a button.
    connect(m_showCountry, &QRadioButton::clicked, this, [this] { m_model.values().setShowCountry(m_db, true); });
    connect(m_showChoreographer, &QRadioButton::clicked, this,
            [this] { m_model.values().setShowCountry(m_db, false); });
    connect(m_coloursByType, &QRadioButton::clicked, this,
            [this] { m_model.values().setColoursByDifficulty(m_db, false); });
    connect(m_coloursByDifficulty, &QRadioButton::clicked, this,
            [this] { m_model.values().setColoursByDifficulty(m_db, true); });

    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(small(QStringLiteral("Year Slider"), box));
    auto yearBox = [this, box, yearRow](const QString& caption) {
        yearRow->addWidget(small(caption, box));
        auto* edit = new QLineEdit(box);
        edit->setAccessibleName(QStringLiteral("Year Slider ") + caption);
        edit->setMaxLength(4);
        edit->setFixedWidth(52);
        // Accepts zero to four digits, so the box may be emptied while a year is retyped.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edit));
        yearRow->addWidget(edit);
        return edit;
    };
    m_yearMin = yearBox(QStringLiteral("Min"));
    m_yearMax = yearBox(QStringLiteral("Max"));
    yearRow->addStretch(1);
    grid->addLayout(yearRow, 3, 0, 1, 2);
    // Both years are stored together on an edit of either box. An empty box converts to 0: Min
    // "1950" with an empty Max stores the range 1950 and 0.
    auto storeYears = [this] {
        m_model.values().setYearRange(m_db, m_yearMin->text().toInt(), m_yearMax->text().toInt());
        Q_EMIT typed(QString());
    };
    connect(m_yearMin, &QLineEdit::textEdited, this, storeYears);
    connect(m_yearMax, &QLineEdit::textEdited, this, storeYears);

    m_duplicateWarning = new QCheckBox(QStringLiteral(" Duplicate warning"), box);
    grid->addWidget(m_duplicateWarning, 4, 0, 1, 2);
    connect(m_duplicateWarning, &QCheckBox::clicked, this, [this](bool on) {
        m_model.values().setDuplicateWarning(m_db, on);
        Q_EMIT atOnceChanged();
    });
    return box;
}

// A nickname that is empty or only spaces falls back to "Database 1" or "Database 2". Trimming
// serves the test alone; any other name is shown with its spaces.
void SetupDatabaseSection::updateHeading()
{
    const QString name = m_model.values().nickname(m_db);
    setTitle(name.trimmed().isEmpty() ? QStringLiteral("Database %1").arg(number(m_db)) : name);
}

// Model to controls only. The heading and the caption colours are derived from the same values, so
// they are refreshed at the end.
void SetupDatabaseSection::fill()
{
    const Settings& v = m_model.values();
    // Silences the box's remaining signals, such as textChanged, until fill() returns.
    const QSignalBlocker blockNickname(m_nickname);
    m_nickname->setText(v.nickname(m_db));
    m_addFolder->setStoredFolder(v.addFolder(m_db));
    m_logFolder->setStoredFolder(v.logFolder(m_db));
    for (int i = 0; i < 8; ++i) {
        const auto at = static_cast<std::size_t>(i);
        m_types[at]->setText(v.typeCaption(m_db, i));
        m_styles[at]->setText(v.styleCaption(m_db, i));
        m_repertoires[at]->setText(v.repertoireCaption(m_db, i));
        // setText leaves the cursor at the end, which would scroll a long caption and hide its
        // beginning.
        for (QLineEdit* edit : {m_types[at], m_styles[at], m_repertoires[at]})
            edit->setCursorPosition(0);
    }
    m_pause->setText(v.pauseText(m_db));
    (v.showCountry(m_db) ? m_showCountry : m_showChoreographer)->setChecked(true);
    (v.coloursByDifficulty(m_db) ? m_coloursByDifficulty : m_coloursByType)->setChecked(true);
    // 0 is padded to "0000", which storeYears reads back as 0; other values appear unpadded, so
    // 1985 gives "1985".
    auto year = [](int value) {
        return value == 0 ? QStringLiteral("0000") : QString::number(value);
    };
    m_yearMin->setText(year(v.yearMin(m_db)));
    m_yearMax->setText(year(v.yearMax(m_db)));
    m_duplicateWarning->setChecked(v.duplicateWarning(m_db));
    updateHeading();
    paintCaptions();
}

// Reads only the model and may be repeated at will: each pass replaces the style sheet and the
// tooltip of all eight type boxes.
void SetupDatabaseSection::paintCaptions()
{
    const int background = m_model.background();
    const SetupModel::ColourTarget target = m_model.target();
    for (int i = 0; i < 8; ++i) {
        // The resolved colour is used for both the closeness test and the fill, so the mark
        // matches what is seen.
        const int colour = m_model.resolved(m_model.values().typeColour(m_db, i));
        const bool close = SetupChecks::tooCloseToBackground(colour, background);
        // The caption index counts only while the target is not the background, and only in the
        // section of the target's database. The closeness frame takes precedence: a targeted
        // caption that is too close shows dashed red, not solid dark.
        const bool targeted = !target.background && target.db == m_db && target.caption == i;
        // A caption the Save would refuse for its colour shows a dashed red
        // frame while the sliders move; the slider target a solid dark one.
        const QString frame = close      ? QStringLiteral("2px dashed #d00000")
                              : targeted ? QStringLiteral("2px solid #202020")
                                         : QStringLiteral("1px solid #808080");
        m_types[static_cast<std::size_t>(i)]->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; color: %2; border: %3; }")
                .arg(colourName(colour), colourName(m_model.captionTextColour(m_db, i)), frame));
        // The empty string clears a tooltip left from a pass when the colour was still too close.
        m_types[static_cast<std::size_t>(i)]->setToolTip(
            close ? QStringLiteral("Too close to the background color: Save will refuse it") : QString());
    }
}

// Reports which type caption was pressed and lets the event continue, so the box still takes the
// focus and places its cursor.
bool SetupDatabaseSection::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 8; ++i) {
            if (watched == m_types[static_cast<std::size_t>(i)]) {
                Q_EMIT captionTargeted(i);
                break;
            }
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
