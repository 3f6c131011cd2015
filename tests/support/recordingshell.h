#pragma once

#include "lifecycle/chooser.h"
#include "lifecycle/shell.h"

#include <QStringList>

// A shell that records what the logic asked of the windows, in order.
class RecordingShell : public Shell {
public:
    void showStartingUp(bool visible) override;
    void showMainWindow(bool visible) override;
    bool mainWindowVisible() const override { return mainVisible; }
    void setMainTitle(const QString& title) override;
    void setProgrammerLabel(const QString& text) override;
    void setChangeDatabaseEnabled(bool enabled) override;
    void endProcess(int code) override;
    void applyDatabaseLook(DatabaseId db) override;
    void applyPause(const QString& seconds) override;
    void applySelection() override { calls.append(QStringLiteral("applySelection")); }
    void superClear() override { calls.append(QStringLiteral("superClear")); }
    void restoreQueues() override { calls.append(QStringLiteral("restoreQueues")); }
    void showDisplayIfOn() override { calls.append(QStringLiteral("showDisplayIfOn")); }
    void installWheelHook() override { calls.append(QStringLiteral("installWheelHook")); }
    void removeWheelHook() override { calls.append(QStringLiteral("removeWheelHook")); }
    void remindReverb() override { calls.append(QStringLiteral("remindReverb")); }
    void openSetupAndSave() override { calls.append(QStringLiteral("openSetupAndSave")); }
    void finishStartUp() override { calls.append(QStringLiteral("finishStartUp")); }
    void writeProgramLog() override { calls.append(QStringLiteral("writeProgramLog")); }
    void closeDisplay() override { calls.append(QStringLiteral("closeDisplay")); }
    bool playlistHasUnsavedEdits() const override { return unsavedPlaylist; }
    void showPlaylistEditor() override { calls.append(QStringLiteral("showPlaylistEditor")); }

    // Calls whose name starts with `prefix`.
    QStringList callsStartingWith(const QString& prefix) const;

    QStringList calls;
    bool mainVisible = false;
    bool startingUpVisible = false;
    bool changeDatabaseEnabled = true;
    bool unsavedPlaylist = false;
    QString title;
    QString programmerLabel;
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
    QList<DatabaseId> opened;
    int setupSaves = 0;
    bool failLoad = false;

private:
    class Session& m_session;
};
