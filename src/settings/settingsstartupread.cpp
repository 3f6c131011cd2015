/*
 * Loads the settings at start-up and picks a way to go on when that fails. run() checks which
 * files exist, reads and parses the settings file and applies the value rules; a failed read goes
 * to recover(), which skips recovery, asks for a restart with the backup copied in, or falls back
 * to built-in values. The recovery state belongs to the caller and is held by reference: it has to
 * outlive this object and be the same one after a restart, since its flag limits the backup to one
 * try.
 */
#include "settings/settingsstartupread.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/textfile.h"
#include "settings/settingsfile.h"
#include "settings/settingsformat.h"
#include "settings/settingsrules.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A recovery within this many seconds of the last recovery message is skipped.
constexpr qint64 RecoveryPauseSeconds = 40;

const QString DebugText = QStringLiteral("Tell QuorvaPlayer developers Debug number ");
const QString SetupAdvice =
    QStringLiteral("Program will start anyway.  Select 'Setup Screen' from the 'Options' menu to create one");

// The database loader's test: the first line end is a bare line feed.
bool usesBareLineFeeds(const QByteArray& bytes)
{
    // Only the first line end counts: "a\nb\r\n" gives true, "a\r\nb\n" gives false, and so do
    // bytes without a line feed.
    const qsizetype cr = bytes.indexOf('\r');
    const qsizetype lf = bytes.indexOf('\n');
    return lf >= 0 && (cr < 0 || lf < cr);
}

} // namespace

SettingsStartUpRead::SettingsStartUpRead(const ProgramDirectory& directory, Prompts& prompts, const Clock& clock,
                                         SettingsRecoveryState& state)
    : m_directory(directory)
    , m_prompts(prompts)
    , m_clock(clock)
    , m_state(state)
{
}

void SettingsStartUpRead::showProblem(const QString& text)
{
    m_prompts.message(text);
    // recover() looks at this flag and then copies the backup in without a further message.
    m_state.problemShown = true;
}

void SettingsStartUpRead::showRecoveryMessage(const QString& text)
{
    m_state.lastRecoveryMessage = m_clock.now();
    m_prompts.message(text);
}

bool SettingsStartUpRead::readFile(const QString& path, Settings& settings)
{
    QByteArray bytes;
    if (!TextFile::readBytes(path, bytes))
        return false;
    // The repair works on the file by its path; the parse below uses the bytes read before it.
    if (usesBareLineFeeds(bytes))
        TextFile::repairBareLineFeeds(path);
    return SettingsFormat::parse(TextFile::splitLines(bytes), settings, SettingsFormat::Mode::Strict).ok;
}

SettingsStartUpRead::Result SettingsStartUpRead::run()
{
    SettingsFile files(m_directory, m_prompts);
    const QFileInfo file(files.path());
    const bool fileExists = file.exists();
    const bool backupExists = QFileInfo::exists(files.backupPath());

    Result result;
    if (!fileExists && !backupExists) {
        result.outcome = Outcome::NoSettingsFile;
        SettingsRules::applyStartUpDisplaySize(result.settings);
        return result;
    }

    Settings settings;
    bool readable = false;
    if (fileExists && file.size() == 0) {
        showProblem(QStringLiteral("Ini file is not usable: 0-length.  Find a backup of the ini file "
                                   "(quorva_player_bu.ini) and copy it to quorva_player.ini or get a fresh ini file "
                                   "from the distribution package.  \r\n\r\nDo you remember doing anything unusual in "
                                   "the Player before shutting down last time??  ") +
                    DebugText + QStringLiteral("1b"));
    } else {
        if (fileExists && TextFile::isDamaged(files.path())) {
            showProblem(QStringLiteral("Contents of Ini file are garbage!  Do you remember doing anything unusual in "
                                       "the Player before shutting down last time??  ") +
                        DebugText + QStringLiteral("2"));
        } else if (!fileExists) {
            showProblem(QStringLiteral("Ini file does not exist.  Will try looking for backup (quorva_player_bu.ini)"));
        }
        // The two messages above only inform; whether recovery follows depends on this read alone.
        readable = readFile(files.path(), settings);
    }
    if (!readable)
        return recover(std::move(settings));

    // The order matters for a negative size: the rules turn it into 0, and only then can the
    // start-up step replace the 0 with its default.
    SettingsRules::apply(settings, SettingsRules::Reader::StartUp, m_prompts);
    SettingsRules::applyStartUpDisplaySize(settings);
    result.outcome = Outcome::Read;
    result.settingsFileExisted = true;
    // Taken before the move below, after which the contents of `settings` can no longer be relied
    // on.
    result.countryGroups = settings.usedCountryGroups();
    result.settings = std::move(settings);
    return result;
}

SettingsStartUpRead::Result SettingsStartUpRead::recover(Settings partlyRead)
{
    Result result;
    // The validity test comes first because secsTo() gives 0 for an invalid time, which would look
    // like a message just shown and skip the first recovery. A gap of 39 seconds skips, 40
    // recovers.
    if (m_state.lastRecoveryMessage.isValid() &&
        m_state.lastRecoveryMessage.secsTo(m_clock.now()) < RecoveryPauseSeconds) {
        // Too soon after the last recovery message: go on with what was read.
        SettingsRules::apply(partlyRead, SettingsRules::Reader::StartUp, m_prompts);
        SettingsRules::applyStartUpDisplaySize(partlyRead);
        result.outcome = Outcome::RecoverySkipped;
        result.settingsFileExisted = true;
        result.countryGroups = partlyRead.usedCountryGroups();
        result.settings = std::move(partlyRead);
        return result;
    }

    SettingsFile files(m_directory, m_prompts);
    if (QFileInfo::exists(files.path())) {
        // QFile::rename() does not overwrite, so an older bad file has to go first.
        QFile::remove(files.badPath());
        QFile::rename(files.path(), files.badPath());
    }

    if (!m_state.backupTried && QFileInfo::exists(files.backupPath())) {
        // Set before the copy, so a failed copy uses up the one try as well, and a restarted read
        // that fails again cannot ask for another restart.
        m_state.backupTried = true;
        // A backup that cannot be copied in is as good as a bad one: no restart.
        if (TextFile::copyBytesAtomic(files.backupPath(), files.path())) {
            if (!m_state.problemShown)
                showRecoveryMessage(QStringLiteral("Ini file was unusable.  Starting over with backup copy"));
            result.outcome = Outcome::RestartStartUp;
            return result;
        }
    }

    // backupTried is true here when the copy failed or the restarted read failed too; false means
    // there was no backup to try.
    showRecoveryMessage((m_state.backupTried ? QStringLiteral("Problem with backup quorva_player.ini file.   ")
                                             : QStringLiteral("Cannot find quorva_player.ini file.   ")) +
                        SetupAdvice);
    result.outcome = Outcome::BuiltInValues;
    result.settings = Settings::builtInValues();
    SettingsRules::applyStartUpDisplaySize(result.settings);
    return result;
}
