/*
 * Turns each request to the shell or the evening into a line of text in one shared list, so a test
 * can check the order across both interfaces. Some requests also keep their latest value in a
 * field. The opener below stands in for loading a database: it fills the session's table from
 * scripted names and then announces the reset.
 */
#include "support/recordingshell.h"

#include "database/dancerecord.h"
#include "session/session.h"

void RecordingShell::showStartingUp(bool visible)
{
    startingUpVisible = visible;
    // The flag is written as a number, so the entry ends in 1 or 0.
    calls.append(QStringLiteral("showStartingUp %1").arg(visible));
}

void RecordingShell::showMainWindow(bool visible)
{
    mainVisible = visible;
    calls.append(QStringLiteral("showMainWindow %1").arg(visible));
}

void RecordingShell::setMainTitle(const QString& text)
{
    title = text;
    // The entry leaves the text out; a test reads it from title.
    calls.append(QStringLiteral("setMainTitle"));
}

void RecordingShell::setProgrammerLabel(const QString& text)
{
    programmerLabel = text;
    calls.append(QStringLiteral("setProgrammerLabel ") + text);
}

void RecordingShell::setChangeDatabaseEnabled(bool enabled)
{
    changeDatabaseEnabled = enabled;
    calls.append(QStringLiteral("setChangeDatabaseEnabled %1").arg(enabled));
}

void RecordingShell::endProcess(int code)
{
    endCode = code;
    calls.append(QStringLiteral("endProcess %1").arg(code));
}

void RecordingShell::applyDatabaseLook(DatabaseId db)
{
    calls.append(QStringLiteral("applyDatabaseLook ") + DatabaseFiles::word(db));
}

void RecordingShell::applyPause(const QString& seconds)
{
    calls.append(QStringLiteral("applyPause ") + seconds);
}

QStringList RecordingShell::callsStartingWith(const QString& prefix) const
{
    QStringList found;
    for (const QString& call : calls) {
        if (call.startsWith(prefix))
            found.append(call);
    }
    return found;
}

bool RecordingOpener::open(DatabaseId db)
{
    // Noted before the failure check, so a failed attempt counts as well and leaves the table
    // untouched.
    opened.append(db);
    if (failLoad)
        return false;
    DanceTable& table = m_session.dances();
    table.clear();
    for (const QString& name : db == DatabaseId::International ? namesInternational : namesIsraeli) {
        DanceRecord record;
        record.DisplayName = name;
        table.append(record);
    }
    // Sent only once the table is full, so listeners never read a half-filled one.
    m_session.notifyDancesReset();
    return true;
}
