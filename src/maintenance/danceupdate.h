#pragma once

#include "database/dancerecord.h"

#include <QObject>
#include <QString>
#include <QStringList>

class DanceEditScreen;

// "Update a dance": the maintenance screen's update mode. It shows one dance
// of the Selector's found list and lets the editors of DanceEditScreen write
// it in place; it moves to the previous or next dance of the table or of the
// found list, listens to the music, undoes the edits made to the dance shown,
// removes a dance, renames the dance's entries in the Program, the Holder and
// the playlist while its name is typed, and carries a changed name into the
// favorites files and the dance's tabs file when it leaves the dance.
//
// Owned by DanceEditScreen. UI thread only; file work (favorites, tabs) does
// not hold the UI thread.
class DanceUpdate : public QObject {
    Q_OBJECT
public:
    explicit DanceUpdate(DanceEditScreen& screen, QObject* parent = nullptr);
    ~DanceUpdate() override;

    // Opening on found-list position `foundPosition` (the screen has closed
    // any earlier mode and set the mode). False for a blank row.
    bool open(int foundPosition);
    // The table index of the dance shown; -1 when none.
    int current() const { return m_current; }

    // The name box: `hasFocus` tells a typed change from one the screen made.
    void nameEdited(const QString& text, bool hasFocus);
    void nameKeyReleased(const QString& text);

    // "&Listen" / "Sto&p"; the screen's one-second end check.
    void listen();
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

    // The seams of rename or move (opens the window through RenameOrMove).
    void renameOrMove();

    // Closing steps of the update mode before the common ones: the blank
    // name check, the carry-over, the listening stopped (close button: all;
    // the close box: without the first). False: the screen stays open.
    bool beforeClose(bool byCloseBox);
    // The tag that closing gives the dance; false when refused.
    bool tagOnClose();

Q_SIGNALS:
    void changed();

private:
    DanceEditScreen& m_screen;
    int m_current = -1;
    bool m_listening = false;
    QString m_listenName;
};
