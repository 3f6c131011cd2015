#pragma once

#include "maintenance/addrun.h"

#include <QObject>
#include <QString>

class DanceEditScreen;

// "Add individual dances": one chosen music file becomes a dance. Choosing a
// file looks at it off the UI thread (is it there, its size, its length) and
// then fills the screen: a new file gets the defaults and its proposed name,
// a file some dance already plays is shown as that dance (the next add makes
// a synonym). The add button runs the checks in their order, looks at the
// file once more off the UI thread, and inserts the dance at its place in
// name order.
//
// Owned by DanceAdding. UI thread only; while a file is looked at, busy() is
// true and the add button does nothing.
class SingleAdd : public QObject {
    Q_OBJECT
public:
    // `measure` must outlive this object.
    SingleAdd(DanceEditScreen& screen, const AddRun::Measure& measure, QObject* parent = nullptr);
    ~SingleAdd() override;

    // The screen opened: nothing chosen, no name used.
    void reset();
    // Answers still on their way change nothing (the screen closed).
    void forgetPending();

    // A file chosen in the screen's directory (empty: the list lost its choice).
    void fileChosen(const QString& fileName, bool retainExactDuplicates);
    void addButton();

    bool busy() const { return m_working; }
    bool fileChosenNotAdded() const { return !m_fileName.isEmpty() && !m_addedSinceChoice; }

Q_SIGNALS:
    void changed();
    void quitFocusRequested();
    void fileListRefreshRequested();
    void idle();

private:
    struct Probe;

    void chosenFileLooked(const Probe& probe);
    void addChecked(const Probe& probe);
    QString storedFolder() const;

    DanceEditScreen& m_screen;
    const AddRun::Measure& m_measure;
    bool m_working = false;
    bool m_retainExact = false;
    int m_generation = 0; // a newer choice makes older answers stale
    QString m_fileName;   // the chosen file, empty when none
    QString m_fileDir;    // its directory (native)
    double m_length = 0;  // its measured length
    bool m_lengthMeasured = false;
    bool m_addedSinceChoice = false;
    QString m_lastNameUsed; // the dance just added, or the one shown as already in the database
};
