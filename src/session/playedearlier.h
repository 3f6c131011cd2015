#pragma once

#include <QObject>
#include <QStringList>

// The "Played Earlier" list of the main window: what was played this evening,
// with a "Programmer: " line at the start and at each change of programmer.
// It holds at most 401 entries; later ones are dropped and the evening goes on.
class PlayedEarlier : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxEntries = 401;

    explicit PlayedEarlier(QObject* parent = nullptr);

    const QStringList& entries() const { return m_entries; }
    int count() const { return static_cast<int>(m_entries.size()); }

    // Adds an entry unless it repeats the last one, is a SHOW message or is blank.
    // Returns true when it was added.
    bool add(const QString& text);
    // A change of programmer is listed even right after the same line.
    bool addProgrammerChange(const QString& line);
    void clear();

    // True once an entry went in through add() or the "Edit" box was ticked:
    // from then on the programmer has seen the evening begin (Play no longer
    // refuses a stop entry at the top of the Program).
    bool everAddedOrEdited() const { return m_everAddedOrEdited; }

    // The "Edit" box: while ticked, the rows can be typed over.
    bool editing() const { return m_editing; }
    void setEditing(bool on);
    // Typing into a row replaces its entry (an empty text keeps the row).
    void setEntry(int row, const QString& text);
    // Enter: an empty entry after `row`, later entries moving down; the list
    // keeps its last index, so a full list loses its last entry.
    void insertEmptyAfter(int row);
    // A key other than Enter let go on a row the programmer cleared: the entry
    // goes and later entries move up. False when the row holds text.
    bool removeIfCleared(int row);

Q_SIGNALS:
    void changed();

private:
    bool append(const QString& text);

    QStringList m_entries;
    bool m_editing = false;
    bool m_everAddedOrEdited = false;
};
