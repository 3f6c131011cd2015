// What the evening tells its views: the Program's end-time tooltips, the hover
// line, the Dance Hall Display's inputs and when the display shows.

#include "audio/audioengine.h"
#include "database/databasefiles.h"
#include "display/displaywindow.h"
#include "display/monitorpositionfile.h"
#include "evening/evening.h"
#include "platform/clock.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/specialentries.h"
#include "queue/danceendsat.h"
#include "queue/programqueue.h"
#include "queue/queuefiles.h"
#include "selector/rowlook.h"

#include <QDir>

#include <algorithm>

QString Evening::danceEndsAt(int row)
{
    EndTimeInputs in;
    in.now = m_s.clock.now();
    in.use24HourFormat = false; // the player's clocks read in twelve hours with AM/PM
    const double length = m_s.engine.duration();
    in.loadedLength = length > 0 ? length : 0;
    in.loadedPosition = length > 0 ? std::max(0.0, m_s.engine.position()) : 0;
    in.pauseSeconds = m_settings.pauseText(m_session.database()).toDouble();
    in.teaserPlaySeconds = m_settings.teaserPlaySeconds;
    in.teaserHoldSeconds = m_settings.teaserHoldOffSeconds;
    return DanceEndsAt::tooltip(m_program->rows(), row, m_session.dances(), in);
}

std::optional<PanelHoverLine> Evening::hoverLineFor(const QString& entryText) const
{
    if (entryText.isEmpty())
        return std::nullopt;
    const DanceTable& dances = m_session.dances();
    const int index = dances.FindDanceByName(entryText);
    const DanceRecord* dance = index < dances.count() ? &dances[index] : nullptr;
    return PanelHoverLine::forEntry(entryText, dance, m_settings.showCountry(m_session.database()));
}

QString Evening::databaseCaption() const
{
    const QString nickname = m_settings.nickname(m_session.database()).trimmed();
    const QString file = DatabaseFiles::fileName(m_session.database());
    return nickname.isEmpty() ? file : QStringLiteral("%1  \u00b7  %2").arg(nickname, file);
}

DisplayInputs Evening::displayInputs() const
{
    const SequencerState& state = m_sequencer->state();
    const DatabaseId db = m_session.database();
    DisplayInputs in;
    in.nowPlayingLine = state.nowPlaying;
    in.heading = state.nowPlayingCaption.isEmpty() ? QStringLiteral("Now Playing:") : state.nowPlayingCaption;
    in.originCaption = m_settings.showCountry(db) ? QStringLiteral("From:") : QStringLiteral("By:");
    in.originText = state.fromLine;
    in.showMessage = state.showMessage.isEmpty() ? QString() : state.showMessage + SpecialEntries::ShowMark;
    const QStringList texts = m_program->texts();
    for (int i = 0; i < static_cast<int>(in.program.size()) && i < texts.size(); ++i) {
        const ProgramEntry& entry = i < ProgramQueue::RowCount ? m_program->row(i) : m_program->entryFor(texts[i]);
        in.program[static_cast<size_t>(i)] = {entry.text, entry.colour < 0 ? DisplayColour::White : entry.colour};
    }
    const QStringList& played = m_session.playedEarlier().entries();
    const int first = std::max(0, static_cast<int>(played.size()) - static_cast<int>(in.playedEarlier.size()));
    for (int i = first, row = 0; i < played.size(); ++i, ++row) {
        const int colour = RunningLog::isProgrammerEntry(played[i]) ? -1 : m_program->danceColour(played[i]);
        in.playedEarlier[static_cast<size_t>(row)] = {played[i], colour < 0 ? DisplayColour::White : colour};
    }
    const RowLook::Colours colours = RowLook::Colours::fromSettings(m_settings, db);
    for (int i = 0; i < 8; ++i) {
        in.typeCaptions[static_cast<size_t>(i)] = m_settings.typeCaption(db, i);
        in.typeColours[static_cast<size_t>(i)] = colours.typeColours[static_cast<size_t>(i)];
    }
    in.programmer = m_session.programmer();
    in.dances = &m_session.dances();
    in.pictureExists = DisplayInputs::picturesIn(QDir(m_directory.path()).filePath(QStringLiteral("pictures")));
    return in;
}

void Evening::setDisplayWindow(DisplayWindow* window)
{
    m_display = window;
    // The display's place goes into mon2.txt with every save of the queue files.
    m_queueFiles->setDisplayPositionWriter([this] {
        if (m_display && m_display->isOn())
            writeDisplayPosition(m_display->positionTwips());
    });
}

void Evening::writeDisplayPosition(QPoint twips)
{
    m_queueFiles->writer().write(MonitorPositionFile::pathIn(m_directory.path()), MonitorPositionFile::lines(twips));
}

void Evening::refreshHallDisplay()
{
    if (m_display && m_display->isOn())
        m_display->RefreshDisplay();
}

void Evening::applyDisplayBackground()
{
    // The rows' background of the settings; the system's button colour (a
    // negative value) stands for the hall's black.
    const int background = m_settings.panelBackground;
    m_display->applyBackground(background < 0 ? DisplayColour::Black : background);
}

void Evening::toggleDisplay()
{
    if (!m_display)
        return;
    if (!m_display->isOn())
        applyDisplayBackground();
    m_display->toggle();
    refreshHallDisplay();
}

void Evening::resetDisplay()
{
    if (!m_display)
        return;
    m_display->resetPlacement();
    refreshHallDisplay();
}

void Evening::displaySettingsChanged()
{
    updateSettingsFile();
}

void Evening::readDisplayFileOnce()
{
    // Where the display stood when the last run ended without an exit. Read
    // before the display is first switched on in this run: every refresh of a
    // shown display rewrites the file with its place at that moment.
    if (m_displayFileRead)
        return;
    m_displayFileRead = true;
    m_displayFromFile = MonitorPositionFile::read(m_directory.path());
}

void Evening::placeDisplayFromFile()
{
    readDisplayFileOnce();
    // Only a shown display moves: a hidden one keeps the place and size of
    // the settings (moving records the whole window's geometry).
    if (m_display && m_displayFromFile && m_display->isOn())
        m_display->moveToTwips(*m_displayFromFile);
}

void Evening::showDisplayIfOn()
{
    if (m_session.resuming())
        readDisplayFileOnce();
    if (!m_display || !m_settings.displayOnSecondMonitor())
        return;
    applyDisplayBackground();
    // Switching on places the display by the settings; a resumed evening puts
    // it back where it was.
    m_display->switchOn();
    if (m_session.resuming() && m_displayFromFile)
        m_display->moveToTwips(*m_displayFromFile);
    m_display->RefreshDisplay();
}

void Evening::bringDisplayToFront()
{
    if (m_display && m_display->isOn())
        m_display->bringToFront();
}

void Evening::closeDisplay()
{
    if (m_display)
        m_display->closeForExit();
}
