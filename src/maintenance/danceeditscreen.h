#pragma once

#include "database/dancerecord.h"
#include "maintenance/danceeditservices.h"
#include "platform/notices.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class DanceUpdate;
class DanceAdding;

// The dance maintenance screen as a model: one screen in four modes, "Update
// a dance" and the three adding modes ("Add individual dances", "Add all the
// new dances in selected directory", "Import Multiple Selected"). The window
// (ui/maintenance) renders what this holds and forwards every gesture; tests
// drive it headless.
//
// This class holds what the modes share: the mode, the working record and
// the attribute editors that write it (in update mode they write the dance
// shown as well), the country and choreographer lists, the prompt line, the
// screen's own notice frame, the directory the lists show, and the closing
// steps that every mode ends with. The update mode's own rules live in
// DanceUpdate, the adding modes' in DanceAdding; both are owned here.
//
// UI thread only. changed() follows every change the window shows; the
// window re-reads what it shows (a box that has the focus keeps its text).
class DanceEditScreen : public QObject {
    Q_OBJECT
public:
    enum class Mode { Closed, SingleAdd, GroupAdd, Import, Update };

    explicit DanceEditScreen(DanceEditServices services, QObject* parent = nullptr);
    ~DanceEditScreen() override;

    const DanceEditServices& services() const { return m_s; }
    DanceUpdate& update() { return *m_update; }
    DanceAdding& adding() { return *m_adding; }

    // --- Opening. Each closes an open screen first (the closing steps); false
    // when the closing stayed open, or nothing opened.
    // Menu "Add Dances": "Cannot add dances until .ini file is set up." ...
    // while no database is open.
    bool openSingleAdd();
    bool openGroupAdd();
    // A drop of music files (native paths, already checked) on a target.
    enum class DropTarget { Selector, Program, Holder, Playlist };
    bool openImport(const QStringList& nativePaths, DropTarget target, int row);
    // Right click on a Selector row: the dance at found-list `foundPosition`.
    bool openUpdate(int foundPosition);

    Mode mode() const { return m_mode; }
    bool isOpen() const { return m_mode != Mode::Closed; }
    QString caption() const;
    // RGB of the screen's background and its captions.
    int background() const;

    // --- The working record and the values the boxes show.
    const DanceRecord& working() const { return m_working; }
    // The dance the editors write besides the working record (update mode:
    // the dance shown); null otherwise. Set by DanceUpdate.
    void setEditedDance(DanceRecord* dance) { m_edited = dance; }
    DanceRecord* editedDance() const { return m_edited; }
    // Fills the working record (and the boxes) from `record` without counting
    // as edits; `resetBoxes` also sets the speed, volume, year and date boxes.
    void showRecord(const DanceRecord& record);
    // The defaults of a new dance: Type 1, Easy, Slow, "None", not preferred,
    // no repertoire, taught 1/1/1900, no comment, speed "0", volume "-1200".
    void applyDefaults();

    struct Boxes {
        QString name;          // "Display Name:"
        QString nameTooltip;   // the dance's Filename (update mode)
        QString lastPlayed;    // "Last Played:" (update mode)
        QString month, day, year; // the date boxes of "Last Taught:"
        QString speed = QStringLiteral("0");
        QString volume = QStringLiteral("-1200");
        QString yearReleased;
        QString country;
        QString choreographer;
        QString comment;
        QString duration = QStringLiteral("0:00");
    };
    const Boxes& boxes() const { return m_boxes; }

    // The name box of the single add (update mode: DanceUpdate::nameEdited).
    void setNameText(const QString& text);

    // --- The attribute editors (each writes the working record, and the
    // edited dance when there is one).
    void setComplexity(int complexity); // 1..3
    void setType(int type);             // 1..8
    void setEnergy(int energy);         // 1 Slow, 4, 2 Medium, 5, 3 Fast
    void setStyle(int style);           // 0 "None", 1..8
    void setPreferred(bool preferred);
    void setRepertoireBox(int bit, bool ticked);
    void setComment(const QString& text);
    void setChoreographerText(const QString& text);
    void choreographerLeft();
    void setCountryText(const QString& text);    // typed: trimmed into the record
    void chooseCountry(const QString& entry);    // picked: untrimmed; region warning
    void countryLeft();
    void setYearText(const QString& text);       // 0..16000
    void setDateBoxes(const QString& month, const QString& day, const QString& year);
    void today();
    // The speed and volume rules (messages, bounds, the engine following).
    void setSpeedText(const QString& text);
    void setVolumeText(const QString& text);

    // The screen's lists (the main window's, without its region entries).
    const QStringList& countries() const { return m_countries; }
    const QStringList& choreographers() const { return m_choreographers; }
    // Captions from the open database.
    QString typeCaption(int i) const;       // i 0..7
    int typeColour(int i) const;            // RGB
    QString styleCaption(int i) const;
    QString repertoireCaption(int i) const;

    // --- The prompt line and the screen's own notice frame.
    QString prompt() const { return m_prompt; }
    bool promptDone() const { return m_promptDone; } // red on yellow
    void setPrompt(const QString& text, bool done = false);
    Notices& notice() { return *m_notice; }

    // --- The lists of music files.
    // The directory the directory list shows (native).
    QString directory() const { return m_directory; }
    void setDirectory(const QString& nativeDirectory);
    QString chosenFile() const { return m_chosenFile; }
    void chooseFile(const QString& fileName);

    // --- Closing.
    // The close button ("&Save and Close Window" or "&Quit") and Enter.
    void closeButton();
    // The window's close box.
    void closeBox();
    // Enter on the screen.
    void enterKey();
    // Ctrl+B on the screen.
    void backup();

    // The close steps every mode ends with; false when the screen stays open
    // (the database write was cancelled, or a tag was refused).
    bool finishClosing();

Q_SIGNALS:
    void changed();
    // The screen opened in a mode / closed.
    void opened();
    void closed();
    // The main window's search box should get the focus, text selected.
    void searchFocusRequested();

private:
    DanceEditServices m_s;
    std::unique_ptr<Notices> m_notice;
    std::unique_ptr<DanceUpdate> m_update;
    std::unique_ptr<DanceAdding> m_adding;
    Mode m_mode = Mode::Closed;
    DanceRecord m_working;
    DanceRecord* m_edited = nullptr;
    Boxes m_boxes;
    QStringList m_countries;
    QStringList m_choreographers;
    QString m_prompt;
    bool m_promptDone = false;
    QString m_directory;
    QString m_chosenFile;
};
