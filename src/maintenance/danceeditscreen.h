#pragma once

#include "database/dancerecord.h"
#include "maintenance/danceeditservices.h"
#include "platform/notices.h"
#include "selector/selectioncriteria.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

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

    // The texts the screen shows itself.
    static QString cannotAddMessage();
    static QString regionWarning();
    static QString speedTooFastMessage();
    static QString speedTooSlowMessage();
    // Seconds rounded to whole seconds as m:ss; "0:00" when not positive.
    static QString durationText(double seconds);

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
    // Fills the working record and every box from `record` without counting
    // as edits (the update mode's showing of a dance, the single add's
    // already-in-database dance).
    void showRecord(const DanceRecord& record);
    // The measured length: the working record, the edited dance and the label.
    void setDuration(double seconds);
    // The name box's text and tooltip as the screen sets them (not typing).
    void setNameBox(const QString& text);
    void setNameTooltip(const QString& fileName);
    // The name as the update mode gives it (typed, tagged, undone): the
    // working record and the edited dance.
    void setDisplayName(const QString& name);
    // The defaults of a new dance: Type 1, Easy, Slow, "None", not preferred,
    // no repertoire, taught 1/1/1900, no comment, speed "0", volume "-1200".
    void applyDefaults();

    struct Boxes {
        QString name;             // "Display Name:"
        QString nameTooltip;      // the dance's Filename (update mode)
        QString lastPlayed;       // "Last Played:" (update mode)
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
    void setCountryText(const QString& text); // typed: trimmed into the record
    void chooseCountry(const QString& entry); // picked: untrimmed; region warning
    void countryLeft();
    void setYearText(const QString& text); // 0..16000
    void setDateBoxes(const QString& month, const QString& day, const QString& year);
    void today();
    // The speed and volume rules (messages, bounds, the engine following).
    void setSpeedText(const QString& text);
    void setVolumeText(const QString& text);

    // The value of the eight "Repertoire" boxes.
    std::uint8_t repertoireValue() const;
    // A country entered in a run goes into the screen's list when it is new.
    void addCountry(const QString& country);

    // The engine's state as the screen's rules see it: idle is neither
    // playing nor paused; a paused dance does not count as playing.
    bool playerIdle() const;
    bool playerPlaying() const;

    // The screen's lists (the main window's, without its region entries).
    const QStringList& countries() const { return m_countries; }
    const QStringList& choreographers() const { return m_choreographers; }
    // Captions from the open database.
    QString typeCaption(int i) const; // i 0..7
    int typeColour(int i) const;      // RGB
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
    // The lists follow the dance shown (nothing else happens).
    void setDirectoryQuietly(const QString& nativeDirectory);
    void setChosenFileQuietly(const QString& fileName);

    // A dance was added since the screen opened.
    void markDanceAdded();
    bool danceAdded() const { return m_danceAdded; }
    // The blank-name warning on closing was given once (update mode).
    bool blankWarningGiven() const { return m_blankWarningGiven; }
    void setBlankWarningGiven() { m_blankWarningGiven = true; }

    // --- Closing.
    // The close button ("&Save and Close Window" or "&Quit") and Enter.
    void closeButton();
    // The window's close box; false when the screen stays open.
    bool closeBox();
    // Enter on the screen.
    void enterKey();
    // Ctrl+B on the screen.
    void backup();

    // The close steps every mode ends with; false when the screen stays open
    // (the database write was cancelled, or a tag was refused).
    bool finishClosing();
    // The lists step of leaving a dance: ApplySelection(), the screen's
    // country and choreographer lists tidied into the main window's, and
    // ApplySelection() again.
    void rebuildLists();

Q_SIGNALS:
    void changed();
    // The screen opened in a mode / closed.
    void opened();
    void closed();
    // The main window's search box should get the focus, text selected.
    void searchFocusRequested();

private:
    struct SavedMainWindow {
        SelectionCriteria criteria;
        QString searchText;
        bool searchSubstrings = false;
        int top = 0;
    };

    static bool isRegionEntry(const QString& entry);
    static bool containsIgnoringCase(const QStringList& list, const QString& text);
    bool databaseReady() const;
    bool closeForReopen();
    void beginMode(Mode mode);
    void saveMainWindowState();
    void fillLists();
    void rebuildMainLists();
    void restoreMainWindowState();
    template <typename Write> void write(Write&& writeField);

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
    QStringList m_regions; // the main window's region entries, kept apart
    SavedMainWindow m_saved;
    bool m_danceAdded = false;
    bool m_blankWarningGiven = false;
    QString m_prompt;
    bool m_promptDone = false;
    QString m_directory;
    QString m_chosenFile;
};
