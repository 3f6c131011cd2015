// What the Setup screen does to the running evening: the values that act at
// once while the screen is open, Save (write, then apply) and Quit (put back).

#include "database/databasefiles.h"
#include "display/displaywindow.h"
#include "evening/evening.h"
#include "lifecycle/shell.h"
#include "platform/notices.h"
#include "platform/prompts.h"
#include "selector/selector.h"
#include "settings/settingsfile.h"
#include "settings/windowtitles.h"

#include <QFileInfo>

SetupModel Evening::prepareSetup(bool byUser, int systemButtonColour)
{
    m_beforeSetup = m_settings;
    SettingsFile file(m_directory, m_s.prompts);
    const SettingsFile::SetupRead read = file.readForSetupScreen(
        m_settingsFileExisted, byUser ? SettingsRules::Reader::SetupScreenByUser : SettingsRules::Reader::Silent);
    return SetupModel(read, systemButtonColour);
}

void Evening::applySetupAtOnce(const Settings& shown)
{
    const DatabaseId db = m_session.database();
    const bool pauseChanged = shown.pauseText(db) != m_settings.pauseText(db);
    const bool warningChanged = shown.duplicateWarning(db) != m_settings.duplicateWarning(db);

    m_settings.teaserPlaySeconds = shown.teaserPlaySeconds;
    m_settings.teaserHoldOffSeconds = shown.teaserHoldOffSeconds;
    m_settings.pauses = shown.pauses;
    m_settings.duplicateWarningItems = shown.duplicateWarningItems;
    m_settings.setDisplayShowsComplexity(shown.displayShowsComplexity());
    m_settings.displayScreenSaver = shown.displayScreenSaver;
    m_settings.showDuration = shown.showDuration;
    m_settings.hideClock = shown.hideClock;
    m_settings.highContrast = shown.highContrast;
    m_settings.hideLegend = shown.hideLegend;
    m_settings.showCountriesPlayedEarlier = shown.showCountriesPlayedEarlier;
    m_settings.dragIcon = shown.dragIcon;

    applySequencerOptions();
    // Only a changed pause restarts the pause box: a countdown under way is
    // not reset by an unrelated click.
    if (pauseChanged && m_session.databaseOpened())
        applyPause(m_settings.pauseText(db));
    if (warningChanged)
        Q_EMIT selectorRowsChanged();
    refreshHallDisplay();
    Q_EMIT setupValuesApplied();
}

SetupChecks::DatabaseFilesInUse Evening::databaseFilesInUse() const
{
    auto inUse = [this](DatabaseId db) {
        const QFileInfo info(m_directory.filePath(DatabaseFiles::fileName(db)));
        return info.exists() && info.size() > 0;
    };
    return {inUse(DatabaseId::International), inUse(DatabaseId::Israeli)};
}

Evening::SetupSaved Evening::saveSetup(const SetupModel& model)
{
    const QString problem = model.saveCheck(databaseFilesInUse());
    if (!problem.isEmpty()) {
        m_s.prompts.message(problem);
        return SetupSaved::Refused;
    }

    Settings written = model.values();
    // The regions of "Define Country Hierarchy" and what the run itself moves
    // (the display's place, size, flags and count, the substring choice) are
    // written as they run now, not as the screen read them.
    written.countryGroups = m_settings.countryGroups;
    if (written.rememberedRepertoire != -1)
        written.rememberedRepertoire = m_selector->criteria().repertoireMask;
    written.displayLeft = m_settings.displayLeft;
    written.displayTop = m_settings.displayTop;
    written.setDisplayOnSecondMonitor(m_settings.displayOnSecondMonitor());
    written.displayWindowState = m_settings.displayWindowState;
    written.displayDanceCount = m_settings.displayDanceCount;

    switch (SettingsFile(m_directory, m_s.prompts).saveFromSetup(written)) {
    case SettingsFile::SaveResult::TestFileDamaged:
        return SetupSaved::Hidden;
    case SettingsFile::SaveResult::NotWritten:
        return SetupSaved::Refused;
    case SettingsFile::SaveResult::Saved:
    case SettingsFile::SaveResult::SavedDamaged:
        break;
    }

    Settings running = written;
    running.displayHeight = m_settings.displayHeight;
    running.displayWidth = m_settings.displayWidth;
    running.searchSubstrings = m_selector->searchSubstrings();
    running.line35Reserved = m_settings.line35Reserved;
    m_settings = running;
    return applyAfterSetupSave(model.settingsFileExisted());
}

Evening::SetupSaved Evening::applyAfterSetupSave(bool fileExisted)
{
    const DatabaseId db = m_session.database();
    const bool opened = m_session.databaseOpened();
    if (opened) {
        m_selector->setYearBounds(m_settings.yearMin(db), m_settings.yearMax(db));
        // Captions (an empty one hidden), colours, path tooltips and the
        // panel background of the open database.
        Q_EMIT databaseLookApplied(db);
    }
    applySequencerOptions();
    m_chooser->prepare();
    m_s.shell.setMainTitle(opened ? WindowTitles::programmerAndDatabase(m_session.programmer(), m_settings.nickname(db))
                                  : WindowTitles::programmer(m_session.programmer()));
    if (m_display && m_display->isOn())
        applyDisplayBackground();
    refreshHallDisplay();
    Q_EMIT setupValuesApplied();

    if (!fileExisted) {
        m_chooser->showForStartUp();
        return SetupSaved::FirstSetup;
    }
    if (opened && m_chooser->mode() != Chooser::Mode::DatabaseOnly) {
        // The write and the load of a large database take a moment: the wait
        // notice is painted first.
        m_s.notices.noticeOn(QString::fromLatin1(Notices::ThinkingText), false);
        const bool reopened = m_chooser->reopenKeepingMarks();
        m_s.notices.noticeOff();
        if (!reopened)
            m_s.shell.endProcess(1);
    }
    return SetupSaved::Closed;
}

bool Evening::quitSetup(SetupModel& model)
{
    const QString problem = model.quitCheck(databaseFilesInUse());
    if (!problem.isEmpty()) {
        m_s.prompts.message(problem);
        return false;
    }
    SettingsFile file(m_directory, m_s.prompts);
    model.reload(file.readForSetupScreen(m_settingsFileExisted, SettingsRules::Reader::Silent));
    // Everything that acted at once goes back: otherwise the run-time update
    // at exit would write the dropped edits after all.
    applySetupAtOnce(m_beforeSetup);
    return true;
}
