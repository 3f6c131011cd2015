#pragma once

#include "settings/setupmodel.h"

#include <QWidget>

#include <array>

class Evening;
class Notices;
class PathMapper;
class Prompts;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class SetupDatabaseSection;

// "Setup Program Defaults": every value of the settings file, checked as it
// is typed, written by "&Save these settings" and applied to the running
// evening; "&Quit Without Saving" (and the close box) drops the edits. The
// evening decides what a save or a quit does; the window renders the model
// and forwards the gestures. UI thread only.
class SetupWindow : public QWidget {
    Q_OBJECT
public:
    SetupWindow(Evening& evening, Notices& notices, Prompts& prompts, QWidget* parent = nullptr);
    ~SetupWindow() override;

    // Prepares the screen from the settings file and shows it; `byUser`: the
    // menu opened it (the file's messages are shown). An open screen only
    // comes to the front.
    void open(bool byUser);

    const SetupModel& model() const { return m_model; }
    SetupDatabaseSection* section(int index) const { return m_sections[static_cast<std::size_t>(index)]; }
    QLineEdit* programmerBox(int slot) const { return m_names[static_cast<std::size_t>(slot)]; }
    QLineEdit* teaserPlayBox() const { return m_teaserPlay; }
    QLineEdit* teaserHoldOffBox() const { return m_teaserHoldOff; }
    QLineEdit* mouseWheelBox() const { return m_wheel; }
    QSlider* slider(int channel) const { return m_sliders[static_cast<std::size_t>(channel)]; }
    QPushButton* sampleBox() const { return m_sample; }
    QLabel* noticeText() const { return m_noticeText; }
    QWidget* noticeBox() const { return m_notice; }
    QCheckBox* highContrastBox() const { return m_highContrast; }
    QCheckBox* previousCountriesBox() const { return m_previousCountries; }
    QToolButton* dragIconButton() const { return m_dragIcon; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* quitButton() const { return m_quit; }

    // The screen's own notice box, hidden by the notice timer or its OK.
    void showNotice(const QString& text);
    void hideNotice();

Q_SIGNALS:
    // The screen was shown or is gone (the hall display stays back meanwhile).
    void openChanged(bool open);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildNames();
    QWidget* buildGeneral();
    QWidget* buildColours();
    QWidget* buildDisplay();
    QWidget* buildButtons();
    void fill();
    void fillColours();
    void fillCdDrives();
    void typed(const QString& warning);
    void atOnce();
    void programmerEdited(int slot, const QString& text);
    void teaserEdited(QLineEdit* box, bool play);
    void wheelFinished();
    void save();
    bool quit();
    int systemButtonColour() const;

    Evening& m_evening;
    Notices& m_notices;
    Prompts& m_prompts;
    SetupModel m_model{0};
    bool m_filling = false;
    std::array<QLineEdit*, 16> m_names{};
    QLineEdit* m_teaserPlay = nullptr;
    QLineEdit* m_teaserHoldOff = nullptr;
    QComboBox* m_cdDrive = nullptr;
    QCheckBox* m_recordTeaching = nullptr;
    QCheckBox* m_rememberRepertoire = nullptr;
    QLineEdit* m_weeks = nullptr;
    std::array<QSlider*, 3> m_sliders{};
    std::array<QLabel*, 3> m_sliderValues{};
    QPushButton* m_sample = nullptr;
    QLabel* m_hint = nullptr;
    QCheckBox* m_tradPopups = nullptr;
    QCheckBox* m_pathTooltips = nullptr;
    QLineEdit* m_wheel = nullptr;
    QToolButton* m_dragIcon = nullptr;
    QRadioButton* m_showCountries = nullptr;
    QRadioButton* m_showComplexity = nullptr;
    QRadioButton* m_screenSaver = nullptr;
    QRadioButton* m_secondMonitor = nullptr;
    QCheckBox* m_showDuration = nullptr;
    QCheckBox* m_hideClock = nullptr;
    QCheckBox* m_highContrast = nullptr;
    QCheckBox* m_hideLegend = nullptr;
    QCheckBox* m_previousCountries = nullptr;
    std::array<SetupDatabaseSection*, 2> m_sections{};
    QWidget* m_notice = nullptr;
    QLabel* m_noticeText = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_quit = nullptr;
};
