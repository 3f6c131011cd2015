#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class Selector;

// The Selector's choices: the Complexity, Type, Energy and Style options, the
// Country and Choreographer lists, the week boxes, the Time Period, the
// repertoire boxes, "Show preferred", "Search using substrings" and the two
// clear buttons. Each gesture goes to the Selector, and the controls show
// what the Selector holds after every change. UI thread only.
class CriteriaControls : public QWidget {
    Q_OBJECT
public:
    // The captions and colours of the open database. An option whose caption
    // is blank is hidden.
    struct Look {
        std::array<QString, 8> types;
        std::array<QColor, 8> typeColours;
        std::array<QString, 8> styles;
        std::array<QString, 8> repertoires;
    };

    // `selector` must outlive the controls.
    explicit CriteriaControls(Selector& selector, QWidget* parent = nullptr);

    void setLook(const Look& look);

    QAbstractButton* complexityOption(int value) const; // 0..3
    QAbstractButton* typeOption(int value) const;       // 0..8
    QAbstractButton* energyOption(int value) const;     // 0..5
    QAbstractButton* styleOption(int value) const;      // -1, 1..8
    QWidget* typeSwatch(int type) const { return m_typeSwatches[static_cast<std::size_t>(type - 1)]; }
    QCheckBox* repertoireBox(int bit) const { return m_repertoire[static_cast<std::size_t>(bit)]; }
    QComboBox* countryList() const { return m_country; }
    QComboBox* choreographerList() const { return m_choreographer; }
    QLineEdit* weekBox(int index) const { return m_weeks[static_cast<std::size_t>(index)]; }
    QCheckBox* yearRangeBox() const { return m_useRange; }
    QSlider* yearFromSlider() const { return m_from; }
    QSlider* yearToSlider() const { return m_to; }
    QCheckBox* preferredBox() const { return m_preferred; }
    QCheckBox* substringsBox() const { return m_substrings; }
    QPushButton* clearButton() const { return m_clear; }
    QPushButton* superClearButton() const { return m_superClear; }

    // True while a key pressed in the Country or Choreographer list picks its
    // entry: the filter run it starts leaves the keyboard in the list.
    bool pickingFromKeyboard() const { return m_pickingFromKeyboard; }

Q_SIGNALS:
    // The "Country" frame was double-clicked: the Dance Hall Display switches
    // its extra column between country and complexity.
    void countryFrameDoubleClicked();
    // The user left a list they typed ahead in from the keyboard (Tab,
    // Shift+Tab, Enter): the search box takes the keyboard.
    void listLeftFromKeyboard();
    // The user clicked "All Countries" (the hierarchy window closes on it).
    void allCountriesClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* frame(const QString& caption, const char* name);
    QWidget* buildOptions();
    QWidget* buildLists();
    QWidget* buildWeeks();
    QWidget* buildPeriodAndRepertoire();
    QWidget* buildSwitches();
    QRadioButton* option(QButtonGroup* group, const QString& caption, int id, const char* name);
    void sync();
    void syncList(QComboBox* list, QStringList& shown, const QStringList& entries, const QString& text);
    QComboBox* listOf(const QObject* watched) const;
    bool listKey(QComboBox* list, const QKeyEvent& key);

    Selector& m_selector;
    QButtonGroup* m_complexity = nullptr;
    QButtonGroup* m_type = nullptr;
    QButtonGroup* m_energy = nullptr;
    QButtonGroup* m_style = nullptr;
    std::array<QWidget*, 8> m_typeSwatches{};
    QGroupBox* m_countryFrame = nullptr;
    QComboBox* m_country = nullptr;
    QRadioButton* m_allCountries = nullptr;
    QComboBox* m_choreographer = nullptr;
    QStringList m_countryEntries; // what the lists hold
    QStringList m_choreographerEntries;
    std::array<QLineEdit*, 4> m_weeks{};
    QCheckBox* m_useRange = nullptr;
    QSlider* m_from = nullptr;
    QSlider* m_to = nullptr;
    QLabel* m_fromValue = nullptr;
    QLabel* m_toValue = nullptr;
    QGroupBox* m_repertoireFrame = nullptr;
    std::array<QCheckBox*, 8> m_repertoire{};
    QCheckBox* m_preferred = nullptr;
    QCheckBox* m_substrings = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_superClear = nullptr;
    bool m_syncing = false;
    bool m_pickingFromKeyboard = false;
    QComboBox* m_typedAheadIn = nullptr; // the list with the keyboard that picked by key
};
