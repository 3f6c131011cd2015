#pragma once

#include "database/databasefiles.h"

#include <QGroupBox>

#include <array>
#include <functional>

class PathMapper;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class SetupModel;
class SetupFolderChooser;

// The per-database part of the Setup screen, under a heading that shows the
// database's nickname: the two folders, the nickname, the 8 type, style and
// repertoire captions, the pause, what the playing dance shows, the colours,
// the year slider's range and the duplicate warning. It edits the model's
// values and tells the screen what changed. UI thread only.
class SetupDatabaseSection : public QGroupBox {
    Q_OBJECT
public:
    SetupDatabaseSection(DatabaseId db, SetupModel& model, const PathMapper& paths, QWidget* parent = nullptr);

    DatabaseId database() const { return m_db; }
    // Shows the model's values (no signal is sent).
    void fill();
    // Type captions take their colours; those too close to the background are marked.
    void paintCaptions();

    QLineEdit* nicknameBox() const { return m_nickname; }
    QLineEdit* typeCaptionBox(int i) const { return m_types[static_cast<std::size_t>(i)]; }
    QLineEdit* styleCaptionBox(int i) const { return m_styles[static_cast<std::size_t>(i)]; }
    QLineEdit* repertoireCaptionBox(int i) const { return m_repertoires[static_cast<std::size_t>(i)]; }
    QLineEdit* pauseBox() const { return m_pause; }
    QCheckBox* duplicateWarningBox() const { return m_duplicateWarning; }
    QCheckBox* showWideBox() const { return m_showWide; }

Q_SIGNALS:
    // The user typed into a box of this section (length warnings follow).
    void typed(const QString& warning);
    // A value that acts at once changed (the pause, the duplicate warning).
    void atOnceChanged();
    // A type caption was clicked: it becomes the target of the sliders.
    void captionTargeted(int caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFolders();
    QWidget* buildCaptions();
    QWidget* buildChoices();
    void updateHeading();
    void applyShowWide(bool wide);

    DatabaseId m_db;
    SetupModel& m_model;
    QLineEdit* m_nickname = nullptr;
    SetupFolderChooser* m_addFolder = nullptr;
    SetupFolderChooser* m_logFolder = nullptr;
    QWidget* m_logFolderRow = nullptr;
    QCheckBox* m_showWide = nullptr;
    std::array<QLineEdit*, 8> m_types{};
    std::array<QLineEdit*, 8> m_styles{};
    std::array<QLineEdit*, 8> m_repertoires{};
    QLineEdit* m_pause = nullptr;
    QRadioButton* m_showCountry = nullptr;
    QRadioButton* m_showChoreographer = nullptr;
    QRadioButton* m_coloursByType = nullptr;
    QRadioButton* m_coloursByDifficulty = nullptr;
    QLineEdit* m_yearMin = nullptr;
    QLineEdit* m_yearMax = nullptr;
    QCheckBox* m_duplicateWarning = nullptr;
};
