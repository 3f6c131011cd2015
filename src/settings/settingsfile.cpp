/*
 * Moves settings between memory and the settings file, looking for damage around its reads and
 * writes. SettingsFormat turns lines into values and back, TextFile does the disk work, and
 * SettingsRules adjusts values. Both writing paths share one order: a trial write to a scratch
 * file, the real write, then a damage check of the result, with a separate return value for each
 * way this can end. The run-time path first reads the file again and merges running values into
 * it, so the items it doesn't own survive. No settings are held between calls.
 */
#include "settings/settingsfile.h"

#include "platform/prompts.h"
#include "platform/textfile.h"
#include "settings/settingsformat.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString DebugText = QStringLiteral("Tell QuorvaPlayer developers Debug number ");

} // namespace

// The directory is copied into the object, but `prompts` is kept by reference and must outlive it.
SettingsFile::SettingsFile(const ProgramDirectory& directory, Prompts& prompts)
    : m_directory(directory)
    , m_prompts(prompts)
{
}

QString SettingsFile::path() const
{
    return m_directory.filePath(QString::fromLatin1(FileName));
}

QString SettingsFile::backupPath() const
{
    return m_directory.filePath(QString::fromLatin1(BackupName));
}

QString SettingsFile::badPath() const
{
    return m_directory.filePath(QString::fromLatin1(BadName));
}

QString SettingsFile::testPath() const
{
    return m_directory.filePath(QString::fromLatin1(TestName));
}

// `number` tells which check spoke: 4 and 5 surround the Setup read, 6 comes before the run-time
// update. Keep the numbers distinct.
void SettingsFile::garbageMessage(const QString& number)
{
    m_prompts.message(
        QStringLiteral("Contents of Ini file are garbage!  Do you remember doing anything unusual in the Player?? ") +
        DebugText + number);
}

void SettingsFile::wouldBeGarbageMessage(const QString& number)
{
    m_prompts.message(QStringLiteral("Ini file contents would be garbage!  Do you remember doing anything unusual in "
                                     "the Player??  ") +
                      DebugText + number);
}

// `mid(0, 2)` copes with a list shorter than two lines. The scratch file is removed whatever the
// outcome.
bool SettingsFile::testFileDamaged(const QStringList& lines)
{
    // A write that fails leaves no test file, which is not damaged: the real
    // write that follows reports the failure.
    TextFile::writeLinesAtomic(testPath(), lines.mid(0, 2));
    const bool damaged = TextFile::isDamaged(testPath());
    QFile::remove(testPath());
    return damaged;
}

SettingsFile::SetupRead SettingsFile::readForSetupScreen(bool settingsFileExistedAtStartUp,
                                                         SettingsRules::Reader reader)
{
    SetupRead result;
    // Must come before the parse: Tolerant mode leaves a value alone when its item can't be read,
    // so these are the fallbacks, and all that remains when the file can't be read.
    result.settings = Settings::setupInitialValues();
    result.fileExists = QFileInfo(path()).isFile();
    if (settingsFileExistedAtStartUp && TextFile::isDamaged(path()))
        garbageMessage(QStringLiteral("4"));
    const TextFile::ReadResult read = TextFile::readLines(path());
    if (read.ok)
        SettingsFormat::parse(read.lines, result.settings, SettingsFormat::Mode::Tolerant);
    if (settingsFileExistedAtStartUp && TextFile::isDamaged(path()))
        garbageMessage(QStringLiteral("5"));
    // Runs last so that the rules see file values and untouched initial values alike.
    SettingsRules::apply(result.settings, reader, m_prompts);
    return result;
}

SettingsFile::SaveResult SettingsFile::saveFromSetup(const Settings& values)
{
    Settings written = values;
    written.displayHeight = 0;
    written.displayWidth = 0;
    written.searchSubstrings = false;
    const QStringList lines = SettingsFormat::format(written);

    // Tried before the real write, so a damaged trial leaves the settings file as it was.
    if (testFileDamaged(lines)) {
        wouldBeGarbageMessage(QStringLiteral("1"));
        return SaveResult::TestFileDamaged;
    }
    if (!TextFile::writeLinesAtomic(path(), lines)) {
        m_prompts.message(QStringLiteral("Could not save .ini file. File locked, read only or another program is "
                                         "accessing the file. \r\n\r\nPlease fix the problem. If you hit OK and then "
                                         "exit the setup screen, all changes will be discarded"));
        return SaveResult::NotWritten;
    }
    // The new file has already replaced the old one here, so this result reports damage and undoes
    // nothing.
    if (TextFile::isDamaged(path())) {
        m_prompts.message(QStringLiteral("Contents of Ini file are garbage!  What exact steps did you just do??  ") +
                          DebugText + QStringLiteral("10"));
        return SaveResult::SavedDamaged;
    }
    return SaveResult::Saved;
}

Settings SettingsFile::runTimeValues(const Settings& asRead, const Settings& current)
{
    Settings out = asRead;
    // The test looks at the file's value, not the running one: with -1 in the file and 2 running,
    // -1 is written; with 1 in the file and 2 running, 2 is written.
    if (asRead.rememberedRepertoire != -1)
        out.rememberedRepertoire = current.rememberedRepertoire;

    out.displayLeft = current.displayLeft;
    out.displayTop = current.displayTop;
    out.displayFlags = current.displayFlags;
    out.displayHeight = current.displayHeight;
    out.displayWidth = current.displayWidth;
    out.searchSubstrings = current.searchSubstrings;
    out.displayWindowState = current.displayWindowState;
    // Needs the running display values in place first, so that the rules work on the merged set
    // that gets written.
    SettingsRules::applyDisplayRules(out);

    out.line35Reserved = current.line35Reserved;
    out.displayScreenSaver = current.displayScreenSaver;
    out.doTradPopups = current.doTradPopups;
    out.showDuration = current.showDuration;
    out.doPathTooltips = current.doPathTooltips;
    out.mouseWheelText = current.mouseWheelText;
    out.displayCentreFraction = current.displayCentreFraction;
    out.showCountriesPlayedEarlier = current.showCountriesPlayedEarlier;

    out.displayDanceCount = current.displayDanceCount;
    out.line36Item2 = current.line36Item2;
    out.hideLegend = current.hideLegend;
    out.highContrast = current.highContrast;
    out.hideClock = current.hideClock;

    out.countryGroups = current.countryGroups;
    return out;
}

SettingsFile::UpdateResult SettingsFile::updateAtRunTime(const Settings& current, bool settingsFileExistedAtStartUp)
{
    if (settingsFileExistedAtStartUp && TextFile::isDamaged(path()))
        garbageMessage(QStringLiteral("6"));

    const TextFile::ReadResult read = TextFile::readLines(path());
    if (!read.ok)
        return UpdateResult::NotRead;
    Settings asRead;
    // Strict, because a partly read `asRead` would write default values over lines that merely
    // failed to parse.
    if (!SettingsFormat::parse(read.lines, asRead, SettingsFormat::Mode::Strict).ok)
        return UpdateResult::NotRead;

    if (testFileDamaged(read.lines)) {
        wouldBeGarbageMessage(QStringLiteral("3"));
        return UpdateResult::TestFileDamaged;
    }
    if (!TextFile::writeLinesAtomic(path(), SettingsFormat::format(runTimeValues(asRead, current))))
        return UpdateResult::NotWritten;
    if (TextFile::isDamaged(path())) {
        m_prompts.message(QStringLiteral("Contents of Ini file are garbage!  What exact steps did you just do??  ") +
                          DebugText + QStringLiteral("11"));
        return UpdateResult::WrittenDamaged;
    }
    return UpdateResult::Written;
}
