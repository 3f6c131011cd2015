// The settings file on any content: its reader, its writers and the start-up
// read with its recovery.
//
// Input: byte 0 holds flags (below); byte 1 says where the rest splits into
// the settings file and its backup when the backup flag is set. The rest is
// the settings file (and the backup), as bytes on disk.
//
// Beyond "never crash": what the writer writes reads back to the same values
// and is written again unchanged; the start-up read ends in one of its
// outcomes after at most one restart; and whatever it read, the run-time
// update at exit and the Setup screen's save write a file that the next
// start-up reads to the same values.
#include "platform/clock.h"
#include "platform/textfile.h"
#include "quietprompts.h"
#include "settings/settingsfile.h"
#include "settings/settingsformat.h"
#include "settings/settingsrules.h"
#include "settings/settingsstartupread.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

enum Flag : std::uint8_t {
    WithBackup = 1,     // the backup holds the part after the split
    NoSettingsFile = 2, // the settings file does not exist
    SlowRestart = 4,    // start-up runs again 41 s after the first pass (else 1 s)
};

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return m_now; }
    bool uses24HourFormat() const override { return true; }
    void advance(int seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now{QDate(2024, 3, 15), QTime(20, 0), Qt::UTC};
};

struct Harness {
    QTemporaryDir dir;
    QuietPrompts prompts;
};

Harness* harness = nullptr;

[[noreturn]] void fail(const char* what, const QString& detail = QString())
{
    std::fprintf(stderr, "settings reader: %s %s\n", what, qPrintable(detail));
    std::abort();
}

// The writers keep the centre fraction to two decimals: compare the rest exactly.
bool sameValues(Settings a, Settings b)
{
    if (std::fabs(a.displayCentreFraction - b.displayCentreFraction) > 0.0051)
        return false;
    a.displayCentreFraction = b.displayCentreFraction = 0;
    return a == b;
}

void checkFormatRoundTrip(const QStringList& lines)
{
    Settings first;
    Settings tolerant = Settings::setupInitialValues();
    SettingsFormat::parse(lines, tolerant, SettingsFormat::Mode::Tolerant);
    if (!SettingsFormat::parse(lines, first, SettingsFormat::Mode::Strict).ok)
        return;
    const QStringList written = SettingsFormat::format(first);
    if (written.size() != SettingsFormat::LineCount)
        fail("the writer did not write 52 lines");
    Settings again;
    const auto result = SettingsFormat::parse(written, again, SettingsFormat::Mode::Strict);
    if (!result.ok)
        fail("a written file does not read back:",
             QStringLiteral("line %1: %2").arg(result.failedLine).arg(result.error));
    if (!sameValues(first, again))
        fail("a written file reads back to other values");
    if (SettingsFormat::format(again) != written)
        fail("writing what was read back gives another file");

    // The value rules settle at once: applying them twice changes nothing.
    Settings ruled = first;
    SettingsRules::apply(ruled, SettingsRules::Reader::Silent, harness->prompts);
    Settings twice = ruled;
    SettingsRules::apply(twice, SettingsRules::Reader::Silent, harness->prompts);
    if (!(ruled == twice))
        fail("the value rules do not settle");
}

SettingsStartUpRead::Result startUp(const ProgramDirectory& directory, FixedClock& clock, int secondsToRestart)
{
    SettingsRecoveryState state;
    SettingsStartUpRead::Result result = SettingsStartUpRead(directory, harness->prompts, clock, state).run();
    if (result.outcome == SettingsStartUpRead::Outcome::RestartStartUp) {
        clock.advance(secondsToRestart);
        result = SettingsStartUpRead(directory, harness->prompts, clock, state).run();
        if (result.outcome == SettingsStartUpRead::Outcome::RestartStartUp)
            fail("start-up was restarted twice");
    }
    return result;
}

// What a writer wrote is read by the next start-up to the values written.
void checkNextStart(const ProgramDirectory& directory, const Settings& written, const char* writer)
{
    FixedClock clock;
    const SettingsStartUpRead::Result next = startUp(directory, clock, 1);
    if (next.outcome != SettingsStartUpRead::Outcome::Read)
        fail("the next start-up cannot read what was written by", QString::fromLatin1(writer));
    if (!sameValues(next.settings, written))
        fail("the next start-up reads other values than were written by", QString::fromLatin1(writer));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    harness = new Harness;
    if (!harness->dir.isValid())
        fail("no temporary directory");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t flags = data[0];
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    const qsizetype split = (flags & WithBackup) ? rest.size() * data[1] / 256 : rest.size();
    const QByteArray iniBytes = rest.left(split);
    const QByteArray backupBytes = rest.mid(split);

    checkFormatRoundTrip(TextFile::splitLines(iniBytes));

    const ProgramDirectory directory(harness->dir.path());
    SettingsFile files(directory, harness->prompts);
    for (const QString& name : QDir(harness->dir.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(harness->dir.filePath(name));
    if (!(flags & NoSettingsFile))
        TextFile::writeBytesAtomic(files.path(), iniBytes);
    if (flags & WithBackup)
        TextFile::writeBytesAtomic(files.backupPath(), backupBytes);

    FixedClock clock;
    const SettingsStartUpRead::Result result = startUp(directory, clock, (flags & SlowRestart) ? 41 : 1);
    if (QFile::exists(files.testPath()))
        fail("test_file.txt was left behind");
    using Outcome = SettingsStartUpRead::Outcome;
    switch (result.outcome) {
    case Outcome::NoSettingsFile:
        if (!(flags & NoSettingsFile) || (flags & WithBackup))
            fail("no settings file reported while one existed");
        return 0;
    case Outcome::BuiltInValues: {
        Settings expected = Settings::builtInValues();
        SettingsRules::applyStartUpDisplaySize(expected);
        if (!(result.settings == expected))
            fail("built-in values that are not the built-in values");
        if (QFile::exists(files.path()))
            fail("an unusable settings file was not set aside");
        return 0;
    }
    case Outcome::RecoverySkipped:
        return 0; // the file is kept as it is; nothing is written at exit
    case Outcome::Read:
    case Outcome::RestartStartUp:
        break;
    }

    // A normal evening's exit writes the running values back.
    const SettingsFile::UpdateResult update = files.updateAtRunTime(result.settings, true);
    if (update == SettingsFile::UpdateResult::TestFileDamaged)
        return 0; // a first line of zero bytes: the file is garbage and stays as it was
    if (update != SettingsFile::UpdateResult::Written)
        fail("the run-time update did not write a file that start-up read");
    checkNextStart(directory, result.settings, "the run-time update");

    // The Setup screen saves what it shows; the exit then restores the display.
    if (files.saveFromSetup(result.settings) != SettingsFile::SaveResult::Saved)
        fail("the Setup screen's save failed");
    if (files.updateAtRunTime(result.settings, true) != SettingsFile::UpdateResult::Written)
        fail("the run-time update after a Setup save failed");
    checkNextStart(directory, result.settings, "the Setup save and the run-time update");
    return 0;
}
