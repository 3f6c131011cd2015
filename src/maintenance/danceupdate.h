#pragma once

#include "database/dancerecord.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <memory>

class DanceEditScreen;
class DanceTable;
class RenameOrMove;
class Timer;

// "Update a dance": the maintenance screen's update mode. It shows one dance
// of the Selector's found list and lets the editors of DanceEditScreen write
// it in place; it moves to the previous or next dance of the table or of the
// found list, listens to the music, undoes the edits made to the dance shown,
// removes a dance, renames the dance's entries in the Program, the Holder and
// the playlist while its name is typed, and carries a changed name into the
// favorites files and the dance's tabs file when it leaves the dance.
//
// Two dances never share a DisplayName: every way of leaving a dance (the four
// moves, a file chosen in the file list, closing) first gives the name its
// duplicate tag, and only then carries the final name into the entries, the
// favorites and the tabs file. The entries follow the typed name only while it
// names no other dance, so typing through another dance's name never touches
// that dance's entries.
//
// Owned by DanceEditScreen. UI thread only. Lengths are measured and the
// favorites and tabs files rewritten on worker threads; their results come
// back on the UI thread (a length only while the same dance is still shown).
class DanceUpdate : public QObject {
    Q_OBJECT
public:
    explicit DanceUpdate(DanceEditScreen& screen, QObject* parent = nullptr);
    ~DanceUpdate() override;

    static QString leftBlankMessage();
    static QString closeBlankMessage();
    static QString removeBlankMessage();
    static QString noLongerExistsMessage();
    static QString removeQuestion();
    static QString canceledMessage();
    static QString removedMessage();
    static QString cannotListenMessage();
    static QString selectFileMessage();
    static QString cannotPlayMessage();

    // Opening on found-list position `foundPosition` (the screen has closed
    // any earlier mode and set the mode). False for a blank row.
    bool open(int foundPosition);
    // The table index of the dance shown; -1 when none.
    int current() const { return m_current; }
    // The dance shown; null when none.
    DanceRecord* currentDance() const;
    // The screen's copy of the found list (names) and the position in it.
    const QStringList& foundList() const { return m_found; }
    int foundPosition() const { return m_foundPos; }
    // The dance's DisplayName when it was shown.
    const QString& shownName() const { return m_shownName; }

    // The name box: `hasFocus` tells a typed change from one the screen made.
    void nameEdited(const QString& text, bool hasFocus);
    void nameKeyReleased(const QString& text);
    const QString& lastTypedName() const { return m_lastTyped; }

    // "&Listen" / "Sto&p"; the screen's one-second end check.
    void listen();
    // The adding modes' "&Listen": the file at volume -120, at its own tempo,
    // no length stored.
    void listenToFile(const QString& nativePath);
    void stop();
    bool listening() const { return m_listening; }
    // The name box's text when "&Listen" was last pressed.
    const QString& listenName() const { return m_listenName; }
    void endCheck();

    // The four moves (buttons and keys).
    void previousInTable();
    void nextInTable();
    void previousFound();
    void nextFound();
    // A file chosen in the file list (update mode).
    void fileChosen(const QString& fileName);

    void undo();
    void remove();

    // The seams of rename or move: the window's logic, made by the caller
    // that owns it (null: the button does nothing).
    void setRenameOrMove(RenameOrMove* renameOrMove) { m_renameOrMove = renameOrMove; }
    void renameOrMove();

    // Closing steps of the update mode before the common ones: the blank
    // name check, the tag, the carry-over, the listening stopped (close
    // button and close box alike). False: the screen stays open.
    bool beforeClose(bool byCloseBox);
    // The tag that closing gives the dance; false when refused.
    bool tagOnClose();
    // The closing sorted the table and then stayed open (the write was
    // cancelled): the dance shown is found again by its name.
    void tableReordered();

    // A length is being measured or a favorites or tabs file rewritten.
    bool busy() const { return m_pending > 0; }

Q_SIGNALS:
    void changed();
    // The rename-or-move window opens / closes: the screen hides meanwhile.
    void hideRequested();
    void showRequested();
    // Remove with a blank name: the name box loses the focus.
    void nameFocusCleared();

private:
    DanceTable& table() const;
    bool shown() const;
    DanceRecord& dance() const { return *currentDance(); }
    void show();
    void reset();
    bool leave();
    bool tag();
    void setName(const QString& name);
    void followName(const QString& to);
    bool namesOtherDance(const QString& text) const;
    void carryOver(bool tabsFirst);
    void refillIfEdited();
    void refill();
    void moveFound(int step);
    void showFound(int position);
    void removeEntries(const QString& name);
    void measure();
    void startListening(const QString& nativePath, bool forDance);
    void listeningEnded();

    DanceEditScreen& m_screen;
    int m_current = -1;
    QStringList m_found;
    int m_foundPos = 0;
    int m_foundIndexOfCurrent = -1; // the entry of m_found that names the dance shown
    DanceRecord m_undo;
    QString m_shownName;
    QString m_carriedName; // the name the favorites and the tabs file carry
    QString m_entriesName; // the text the dance's Program, Holder and playlist entries carry
    QString m_lastTyped;
    QString m_closingName; // the dance's name when the closing sorted the table
    bool m_editedSinceRefill = false;

    bool m_listening = false;
    QString m_listenName;
    int m_listenToken = 0;
    std::unique_ptr<Timer> m_endCheck;

    int m_measureToken = 0;
    int m_pending = 0;
    // One file job at a time, in order: a second rename's rewrite must not
    // overtake the first's.
    QThreadPool m_fileJobs;
    RenameOrMove* m_renameOrMove = nullptr;
};
