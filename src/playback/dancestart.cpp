#include "playback/dancestart.h"

#include "database/databasefiles.h"
#include "database/entrykind.h"
#include "platform/fileexistence.h"
#include "platform/notices.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "playback/loadgate.h"
#include "playback/nowplayingline.h"
#include "playback/runninglog.h"
#include "playback/sequencer.h"
#include "playback/sequencercontext.h"
#include "playback/sequencercontrols.h"
#include "playback/sequencerqueue.h"
#include "session/session.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Entry;

namespace {

const QString NextAfterPause =
    QStringLiteral("**Next dance will start after Pause time (no countdown on progress bar)**");

QString rightTrimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString dateText(const QDateTime& date)
{
    return date.date().toString(QStringLiteral("M/d/yyyy"));
}

} // namespace

DanceStart::DanceStart(SequencerContext& context, LoadGate& gate, NowPlayingLine& line)
    : m_c(context)
    , m_gate(gate)
    , m_line(line)
    , m_troubles(context, gate)
{
}

DanceStart::~DanceStart() = default;

DanceRecord* DanceStart::record() const
{
    DanceTable& table = m_c.services.session.dances();
    if (m_index < 0 || m_index >= table.count() || table[m_index].DisplayName != m_name)
        return nullptr;
    return &table[m_index];
}

void DanceStart::start(int index, Sound sound, Then then)
{
    m_then = std::move(then);
    m_index = index;
    m_sound = sound;
    m_resuming = m_c.services.session.resuming();
    m_c.state.deviceProblem = false;
    if (index == -1) {
        startCdTrack();
        return;
    }
    const DanceTable& table = m_c.services.session.dances();
    const bool inTable = index >= 0 && index < table.count();
    if (!inTable || (table[index].Folder.isEmpty() && table[index].Filename.isEmpty())) {
        reportUnplayable();
        finish(Outcome::Ended);
        return;
    }
    const DanceRecord& dance = table[index];
    if (!std::isfinite(dance.Speed) || !std::isfinite(dance.Duration)) {
        finish(Outcome::Failed);
        return;
    }
    m_name = dance.DisplayName;
    m_path = m_c.services.paths.toNative(dance.Folder, dance.Filename);
    m_sameFile = m_path == m_c.services.engine.fileName();
    m_c.state.prevDanceName = m_path;
    requestLoad();
}

// --- CD tracks ----------------------------------------------------------------

void DanceStart::startCdTrack()
{
    const QString track = m_c.state.nowPlaying.mid(CdTrackPrefix.size());
    m_c.state.prevDanceName = track;
    if (m_resuming) {
        m_c.services.engine.load(track);
        playCdTrack();
        return;
    }
    m_gate.load(track, [this](const AudioEngine::LoadResult&) { playCdTrack(); });
}

void DanceStart::playCdTrack()
{
    if (m_sound == Sound::Play)
        m_c.services.engine.play();
    m_c.state.progressMarker = 0;
    m_c.state.fromLine = QStringLiteral("Compact Disk");
    m_c.services.controls.showSpeed(1.0);
    m_c.state.started = true;
    if (!m_resuming)
        m_c.services.queue.SaveQueueFiles();
    finish(Outcome::Done);
}

// --- the record and its file --------------------------------------------------

// The line names no dance of the open database: STOP, TEASER, a SHOW message,
// an empty line or a dance of the other database. Nothing is loaded: the
// dance before stays in the engine as it was.
void DanceStart::reportUnplayable()
{
    const QString& line = m_c.state.nowPlaying;
    const QString top = m_c.services.queue.row(0);
    const bool expected = line == Stop || line == Announcements ||
                          (kindOf(line) == Kind::ShownMessage && (kindOf(top) == Kind::Show || top.isEmpty())) ||
                          (line == Teaser && (top.isEmpty() || top == Teaser));
    const auto evening = m_c.services.session.eveningDatabase();
    Notices& notices = m_c.services.notices;
    if (expected)
        notices.noticeOff();
    else if (evening && *evening != m_c.services.session.database())
        notices.noticeOn(
            line + QStringLiteral(" cannot be played. ") +
                QStringLiteral("If you switched databases, dance is not listed in this database, otherwise ") +
                QStringLiteral("file is bad format or moved or renamed.") + QStringLiteral("\r\r") + NextAfterPause,
            true);
    else if (notices.visible() && notices.text().contains(QLatin1String("bad format or file moved")))
        notices.noticeOn(line + QStringLiteral(", ") + notices.text(), true);
    else
        notices.noticeOn(line + QStringLiteral(" is bad format or file moved or renamed.") + QStringLiteral("\r\r") +
                             NextAfterPause,
                         true);
}

void DanceStart::requestLoad()
{
    if (m_resuming) {
        // The replay of an interrupted evening marks dances played without
        // playing them: nothing waits for the engine, which keeps the last.
        m_c.services.engine.load(m_path);
        if (!FileExistence::exists(m_path)) {
            reportMissingFile();
            finish(Outcome::Ended);
            return;
        }
        playDance();
        return;
    }
    m_gate.load(m_path, [this](const AudioEngine::LoadResult& result) { checkFile(result); });
}

void DanceStart::checkFile(const AudioEngine::LoadResult& result)
{
    if (result.superseded) {
        startWithoutSound();
        return;
    }
    // The engine's answer comes from FileExistence: a name with "?" (a letter
    // the code page could not hold) is missing there too.
    if (!result.fileFound) {
        reportMissingFile();
        finish(Outcome::Ended);
        return;
    }
    const DanceRecord* dance = record();
    if (!dance) {
        finish(Outcome::Ended);
        return;
    }
    if (dance->Duration < 0) {
        m_troubles.invalidDuration(m_path, dance->DisplayName, [this](LoadTroubles::Verdict verdict) {
            carryOnOrExit(verdict, [this] { afterDurationCheck(); });
        });
        return;
    }
    afterDurationCheck();
}

void DanceStart::reportMissingFile()
{
    m_c.services.prompts.message(m_path + QStringLiteral("\r\n\r\n") + QStringLiteral("is missing: Fix database.") +
                                 QStringLiteral("\r\n\r\n") +
                                 QStringLiteral("** After pressing OK, next dance will start after Pause time **") +
                                 QStringLiteral("\r\n") + QStringLiteral("   (Progress bar may not show countdown)"));
    markBadFile();
}

void DanceStart::markBadFile()
{
    m_line.set(rightTrimmed(m_c.state.nowPlaying) + BadFileMark);
}

// --- a dance that does not load -------------------------------------------------

void DanceStart::afterDurationCheck()
{
    DanceRecord* dance = record();
    if (!dance) {
        finish(Outcome::Ended);
        return;
    }
    storeLength(*dance);
    if (m_c.services.engine.duration() < 0) {
        m_troubles.loadFailed(m_path, [this](LoadTroubles::Verdict verdict) {
            // After the check (and a new output) the dance is loaded once more before it plays.
            carryOnOrExit(verdict,
                          [this] { m_gate.load(m_path, [this](const AudioEngine::LoadResult&) { playDance(); }); });
        });
        return;
    }
    playDance();
}

void DanceStart::storeLength(DanceRecord& dance)
{
    const AudioEngine& engine = m_c.services.engine;
    m_unsettledIndex = -1;
    if (dance.Duration == 0 || engine.duration() > 0) {
        // A header's estimate is not stored: the measured length is, once known.
        if (engine.durationSettled())
            dance.Duration = engine.duration();
        else
            m_unsettledIndex = m_index;
    }
}

void DanceStart::carryOnOrExit(LoadTroubles::Verdict verdict, const std::function<void()>& carryOn)
{
    if (verdict == LoadTroubles::Verdict::CarryOn) {
        carryOn();
        return;
    }
    m_c.services.session.setKeepRecoveryFiles(true);
    Q_EMIT m_c.sequencer.exitRequested();
    finish(Outcome::Exit);
}

// --- playing and the bookkeeping ------------------------------------------------

void DanceStart::playDance()
{
    AudioEngine& engine = m_c.services.engine;
    DanceRecord* dance = record();
    if (!dance) {
        finish(Outcome::Ended);
        return;
    }
    // The dance's own volume and the tone are set before it sounds: its
    // first milliseconds must not play at the previous dance's level.
    engine.setVolume(m_resuming ? -4000 : dance->Volume);
    for (const AudioEngine::ToneBand band : {AudioEngine::ToneBand::Treble, AudioEngine::ToneBand::Mid,
                                             AudioEngine::ToneBand::Bass, AudioEngine::ToneBand::Reverb})
        engine.applyTone(band);
    if (m_sound == Sound::Play) {
        engine.play();
        const AudioEngine::Error error = engine.lastError();
        const int code = AudioEngine::errorNumber(error);
        if (m_c.options.developerMode && code != 0) {
            m_c.services.prompts.message(QStringLiteral("DEBUG: Error code from play was: ") + QString::number(code));
            if (error == AudioEngine::Error::Handle)
                markBadFile();
        }
    }
    // The marker belongs to the new dance from here: a stop at once leaves it at its start.
    m_c.state.progressMarker = 0;
    showDance(*dance);
    applyTempo(*dance);
    bookStart(*dance);
    finish(Outcome::Done);
}

// Another part of the player (a reload at the marker) took the engine while
// this dance was on its way: the start is made, silent.
void DanceStart::startWithoutSound()
{
    DanceRecord* dance = record();
    if (!dance) {
        finish(Outcome::Ended);
        return;
    }
    m_c.state.progressMarker = 0;
    showDance(*dance);
    applyTempo(*dance);
    bookStart(*dance);
    finish(Outcome::Done);
}

void DanceStart::showDance(DanceRecord& dance)
{
    SequencerState& state = m_c.state;
    state.nowPlayingCaption = SequencerState::NowPlayingCaption;
    state.fromLine = m_c.options.fromLineChoreographer ? dance.Choreographer : dance.Country;
    dance.Volume = static_cast<std::int16_t>(std::clamp<int>(dance.Volume, -4000, 0));
    if (!m_resuming)
        m_c.services.controls.setVolumeSlider(dance.Volume);
}

void DanceStart::applyTempo(DanceRecord& dance)
{
    SequencerControls& controls = m_c.services.controls;
    if (m_sameFile) {
        // The same dance again (after its teaser, say): the tempo stays as the programmer set it.
        controls.reapplyTempo();
        return;
    }
    if (dance.Speed == 0) {
        dance.Speed = 1.0;
    } else if (dance.Speed <= 0.8) {
        dance.Speed = 1.0;
        m_c.services.notices.noticeOn(QStringLiteral("Possible db error: speed too slow.  We reset to 100%.    If you "
                                                     "want this very slow, adjust slider && hit Save Tempo"),
                                      true);
    } else if (dance.Speed > 1.2) {
        dance.Speed = 1.2;
    }
    controls.showSpeed(dance.Speed);
}

void DanceStart::bookStart(const DanceRecord& dance)
{
    SequencerState& state = m_c.state;
    m_c.services.runningLog.append(dance.DisplayName);
    state.lastPlayedText = dateText(dance.LastPlayed);
    state.lastTaughtText =
        dance.LastTaught.date() == DanceRecord::neverDate().date() ? QString() : dateText(dance.LastTaught);
    state.started = true;
    if (!m_resuming)
        m_c.services.queue.SaveQueueFiles();
}

void DanceStart::finish(Outcome outcome)
{
    Then then = std::exchange(m_then, nullptr);
    if (then)
        then(outcome);
}

void DanceStart::storeSettledLength()
{
    const AudioEngine& engine = m_c.services.engine;
    if (m_unsettledIndex < 0 || !engine.durationSettled())
        return;
    DanceTable& table = m_c.services.session.dances();
    const int index = m_unsettledIndex;
    m_unsettledIndex = -1;
    if (index >= table.count())
        return;
    DanceRecord& dance = table[index];
    const double length = engine.duration();
    // Only while the dance started is still the one in the engine.
    if (length > 0 && engine.fileName() == m_c.services.paths.toNative(dance.Folder, dance.Filename))
        dance.Duration = length;
}
