/*
 * Declares the doubles that start-up and database-change logic can run against without windows or
 * files. The shell double implements two interfaces and writes both into one call list, which
 * keeps their relative order visible. The opener double works on a session owned by the test and
 * is steered by its public fields, which must be set before open() is called.
 */
#pragma once

#include "lifecycle/chooser.h"
#include "lifecycle/runsteps.h"
#include "lifecycle/shell.h"

#include <QStringList>

// A shell and the evening's steps in one double that records what the logic
// asked of the windows and of the evening, in order.
class RecordingShell : public Shell, public RunSteps {
public:
    // Shell
    void showStartingUp(bool visible) override;
    void showMainWindow(bool visible) override;
    // Answers from the last showMainWindow(), so logic that asks sees the effect of its own
    // request.
    bool mainWindowVisible() const override { return mainVisible; }
    void setMainTitle(const QString& title) override;
    void setProgrammerLabel(const QString& text) override;
    void setChangeDatabaseEnabled(bool enabled) override;
    void setBusy(bool busy) override { calls.append(QStringLiteral("setBusy %1").arg(busy)); }
    // Leaves mainVisible as it is; a test that needs the window gone must call
    // showMainWindow(false) or set the field.
    void closeMainWindow() override { calls.append(QStringLiteral("closeMainWindow")); }
    void showSetupScreen() override { calls.append(QStringLiteral("showSetupScreen")); }
    // Returns to the caller, unlike a real process end, so the code after it still runs in a test.
    void endProcess(int code) override;

    // RunSteps
    void prepareEvening() override { calls.append(QStringLiteral("prepareEvening")); }
    void applyDatabaseLook(DatabaseId db) override;
    void applyPause(const QString& seconds) override;
    void applySelection() override { calls.append(QStringLiteral("applySelection")); }
    void superClear() override { calls.append(QStringLiteral("superClear")); }
    void remindReverb() override { calls.append(QStringLiteral("remindReverb")); }
    void finishStartUp() override { calls.append(QStringLiteral("finishStartUp")); }
    void refreshPlayerPanel() override { calls.append(QStringLiteral("refreshPlayerPanel")); }
    void restoreQueues() override { calls.append(QStringLiteral("restoreQueues")); }
    void placeDisplayFromFile() override { calls.append(QStringLiteral("placeDisplayFromFile")); }
    void showDisplayIfOn() override { calls.append(QStringLiteral("showDisplayIfOn")); }
    void bringDisplayToFront() override { calls.append(QStringLiteral("bringDisplayToFront")); }
    void closeDisplay() override { calls.append(QStringLiteral("closeDisplay")); }
    void writeProgramLog() override { calls.append(QStringLiteral("writeProgramLog")); }
    void finishRecoveryWrites() override { calls.append(QStringLiteral("finishRecoveryWrites")); }

    // Calls whose name starts with `prefix`.
    QStringList callsStartingWith(const QString& prefix) const;

    // Entries are the method name, followed in most cases by a space and the argument.
    QStringList calls;
    bool mainVisible = false;
    bool startingUpVisible = false;
    bool changeDatabaseEnabled = true;
    QString title;
    QString programmerLabel;
    // Stays -1 until endProcess() is called, which tells "not ended" from an end with code 0.
    int endCode = -1;
};

// Opens a database by filling the table with the given names.
class RecordingOpener : public DatabaseOpener {
public:
    explicit RecordingOpener(class Session& session)
        : m_session(session)
    {
    }
    bool open(DatabaseId db) override;
    void saveSetupSettings() override { ++setupSaves; }

    QStringList namesInternational;
    QStringList namesIsraeli;
    // One entry per open() call, repeats and failures included.
    QList<DatabaseId> opened;
    int setupSaves = 0;
    bool failLoad = false;

private:
    // Held by reference, so the session must outlive the opener.
    class Session& m_session;
};
