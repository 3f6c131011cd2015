#pragma once

#include "database/databasefiles.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class Prompts;
class RunningLog;
class Session;
class RunSteps;
class Shell;

// Opens one database with its own settings: pause, captions and colours, the
// load, the Selector, the Dance Hall Display. Implemented where the settings
// and the loader meet (see DatabaseOpening).
class DatabaseOpener {
public:
    virtual ~DatabaseOpener() = default;
    // False when the load decided that the program must end.
    virtual bool open(DatabaseId db) = 0;
    // The Setup screen's values saved without showing it (after a database-only choice).
    virtual void saveSetupSettings() = 0;
};

// The start-up chooser of today's programmer and of the database: its state
// (what the window shows) and what each button does. The window renders it.
class Chooser : public QObject {
    Q_OBJECT
public:
    static constexpr int ProgrammerSlots = 16;
    enum class Mode { StartUp, ProgrammerOnly, DatabaseOnly };

    struct Inputs {
        QStringList programmerNames;      // 16 names in button order; empty = unused
        std::array<QString, 2> nicknames; // Database 1, Database 2
        bool doTradPopups = false;
    };

    // `readInputs` reads the programmer names and nicknames from the settings
    // whenever the chooser is prepared afresh.
    Chooser(Session& session, Shell& shell, RunSteps& steps, Prompts& prompts, const RunningLog& runningLog,
            DatabaseOpener& opener, std::function<Inputs()> readInputs, QObject* parent = nullptr);

    // Fills the buttons from the settings (programmer names and nicknames).
    void prepare();

    // What the window shows.
    bool visible() const { return m_visible; }
    Mode mode() const { return m_mode; }
    QString heading() const;
    bool askingDatabase() const { return m_askingDatabase; }
    // The caption of a programmer button; empty for a hidden button.
    QString programmerCaption(int slot) const;
    bool programmerButtonVisible(int slot) const;
    QString databaseCaption(DatabaseId db) const;
    bool hasNickname(DatabaseId db) const;
    // Captions of the 16 Favorites menu items, as the buttons show them.
    QStringList favoritesCaptions() const;

    // Start-up: show the chooser for the programmer, then the database.
    void showForStartUp();
    void programmerChosen(int slot);
    void databaseChosen(DatabaseId db);
    void changeProgrammer();
    void changeDatabase();
    // The close box. Returns false when the chooser stays open.
    bool close();
    // The Setup screen's save: the open database is opened again with the new
    // settings (its captions, colours and load) while the evening's crossed-out
    // marks survive the reload. False when the load decided that the program
    // must end.
    bool reopenKeepingMarks();

    // Set by start-up when the database word was empty: the database is asked.
    void setNotYetChosen(bool on) { m_notYetChosen = on; }
    bool notYetChosen() const { return m_notYetChosen; }

Q_SIGNALS:
    void changed();

private:
    void setVisible(bool visible);
    void askDatabase();
    QString nickname(DatabaseId db) const;
    void rememberCrossedOut();
    void restoreCrossedOut();

    Session& m_session;
    Shell& m_shell;
    RunSteps& m_steps;
    Prompts& m_prompts;
    const RunningLog& m_runningLog;
    DatabaseOpener& m_opener;
    std::function<Inputs()> m_readInputs;
    Inputs m_inputs;
    Mode m_mode = Mode::StartUp;
    bool m_visible = false;
    bool m_askingDatabase = false;
    bool m_notYetChosen = false;
    bool m_reverbReminded = false;
    QStringList m_crossedOut;
};
