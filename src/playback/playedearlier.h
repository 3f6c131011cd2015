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

Q_SIGNALS:
    void changed();

private:
    bool append(const QString& text);

    QStringList m_entries;
};
