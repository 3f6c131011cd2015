// The maintenance screen's working record and the attribute editors that
// write it (and, in update mode, the dance shown), with their bounds and
// messages.

#include "audio/audioengine.h"
#include "maintenance/danceeditscreen.h"
#include "maintenance/danceupdate.h"
#include "platform/clock.h"
#include "platform/pathmapper.h"
#include "platform/prompts.h"
#include "session/session.h"
#include "settings/settings.h"
#include "settings/settingsline.h"

#include <algorithm>
#include <cmath>

namespace {

QString formatNumber(double value)
{
    // Ten significant digits: 100 x (1.05 - 1) shows as "5", not as the
    // binary fraction's tail.
    return QString::number(value, 'g', 10);
}

// Dates are kept as UTC wall times, as the loader reads them.
QDateTime dateOnly(QDate date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC);
}

} // namespace

QString DanceEditScreen::regionWarning()
{
    return QStringLiteral(
        "Warning!  You should select a country, not a region.  If you leave this selection, this dance will only "
        "show up in country searches where the entire region is selected.  It may not show up at all if you change "
        "the region definition on the hierarchy form");
}

QString DanceEditScreen::speedTooFastMessage()
{
    return QStringLiteral("Speed is too fast.  We will set to +20%, but if that's in error, set to 0.");
}

QString DanceEditScreen::speedTooSlowMessage()
{
    return QStringLiteral("Speed is extraordinarily slow.  We will set to -19.8% (lowest acceptable value), but if "
                          "your negative value was in error, set to 0.");
}

QString DanceEditScreen::durationText(double seconds)
{
    // Written as a negated comparison so that NaN, for which every comparison is false, gives
    // "0:00" along with zero and negative lengths.
    if (!(seconds > 0))
        return QStringLiteral("0:00");
    // Rounding to whole seconds comes before the split into minutes and seconds: 59.5 becomes 60
    // and shows as "1:00", where rounding only the seconds part would give "0:60".
    const auto whole = static_cast<long long>(std::floor(seconds + 0.5));
    // Minutes are not carried into hours: 125 seconds shows as "2:05" and 3700 as "61:40".
    return QString::number(whole / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

// --- The working record -------------------------------------------------------

void DanceEditScreen::showRecord(const DanceRecord& record)
{
    // Assigns directly instead of going through write(), so the edited dance is left untouched,
    // and changed() is emitted once, after the record and the boxes agree.
    m_working = record;
    m_boxes.name = record.DisplayName;
    m_boxes.nameTooltip = record.Filename;
    m_boxes.lastPlayed = record.LastPlayed.date().toString(QStringLiteral("M/d/yyyy"));
    const QDate taught = record.LastTaught.date();
    m_boxes.month = QString::number(taught.month());
    m_boxes.day = QString::number(taught.day());
    m_boxes.year = QString::number(taught.year());
    // The record holds a factor and the box a percentage: 1.05 shows as "5" and 0.9 as "-10".
    // setSpeedText() does the reverse.
    m_boxes.speed = formatNumber((record.Speed - 1) * 100);
    m_boxes.volume = QString::number(record.Volume);
    m_boxes.yearReleased = QString::number(record.Year);
    m_boxes.country = record.Country;
    m_boxes.choreographer = record.Choreographer;
    m_boxes.comment = record.Comment;
    m_boxes.duration = durationText(record.Duration);
    Q_EMIT changed();
}

// Resets only these fields of the working record. Name, country, choreographer, year and duration
// keep their values, and an edited dance is not written.
void DanceEditScreen::applyDefaults()
{
    m_working.Type = 1;
    m_working.Complexity = 1;
    m_working.Energy = 1;
    m_working.Style = 0;
    m_working.Preferred = 0;
    m_working.Repertoire = 0;
    m_working.LastTaught = DanceRecord::neverDate();
    m_working.Comment.clear();
    // The same neutral speed in two units: factor 1.0 here, "0" percent in the box below.
    m_working.Speed = 1.0;
    m_working.Volume = -1200;
    m_boxes.month = QStringLiteral("1");
    m_boxes.day = QStringLiteral("1");
    m_boxes.year = QStringLiteral("1900");
    m_boxes.comment.clear();
    m_boxes.speed = QStringLiteral("0");
    m_boxes.volume = QStringLiteral("-1200");
    Q_EMIT changed();
}

// Both records keep the unrounded seconds; only the label is rounded.
void DanceEditScreen::setDuration(double seconds)
{
    m_working.Duration = seconds;
    if (m_edited)
        m_edited->Duration = seconds;
    m_boxes.duration = durationText(seconds);
    Q_EMIT changed();
}

// Changes the box alone. The name in the records is the business of setNameText() and
// setDisplayName().
void DanceEditScreen::setNameBox(const QString& text)
{
    m_boxes.name = text;
    Q_EMIT changed();
}

// Writes the box and the working record, but neither the edited dance nor a changed() signal,
// unlike the editors that go through write().
void DanceEditScreen::setNameText(const QString& text)
{
    m_boxes.name = text;
    m_working.DisplayName = text;
}

void DanceEditScreen::setNameTooltip(const QString& fileName)
{
    m_boxes.nameTooltip = fileName;
    Q_EMIT changed();
}

// Leaves the name box as it is; a caller that wants the box to follow must also call setNameBox().
void DanceEditScreen::setDisplayName(const QString& name)
{
    write([&](DanceRecord& r) { r.DisplayName = name; });
}

// The common path of the attribute editors. The callback runs once, or twice when there is an
// edited dance, so it must store a finished value and not build on what the record holds.
// changed() comes after both writes, so a listener never sees the two records half updated.
template <typename Write> void DanceEditScreen::write(Write&& writeField)
{
    writeField(m_working);
    if (m_edited)
        writeField(*m_edited);
    Q_EMIT changed();
}

// --- The attribute editors ------------------------------------------------------

void DanceEditScreen::setComplexity(int complexity)
{
    // A value out of range is dropped before write(), so the records stay as they were and no
    // changed() follows. The type, energy, style and repertoire editors do the same.
    if (complexity < 1 || complexity > 3)
        return;
    write([&](DanceRecord& r) { r.Complexity = static_cast<std::uint8_t>(complexity); });
}

void DanceEditScreen::setType(int type)
{
    if (type < 1 || type > 8)
        return;
    write([&](DanceRecord& r) { r.Type = static_cast<std::uint8_t>(type); });
}

void DanceEditScreen::setEnergy(int energy)
{
    if (energy < 1 || energy > 5)
        return;
    write([&](DanceRecord& r) { r.Energy = static_cast<std::uint8_t>(energy); });
}

void DanceEditScreen::setStyle(int style)
{
    // Zero is a valid style ("None"), unlike for type, complexity and energy, which start at 1.
    if (style < 0 || style > 8)
        return;
    write([&](DanceRecord& r) { r.Style = static_cast<std::uint8_t>(style); });
}

void DanceEditScreen::setPreferred(bool preferred)
{
    write([&](DanceRecord& r) { r.Preferred = preferred ? 1 : 0; });
}

void DanceEditScreen::setRepertoireBox(int bit, bool ticked)
{
    if (bit < 0 || bit > 7)
        return;
    // The new byte is worked out once from the working record and then stored in both records, so
    // the edited dance takes over all eight bits, not just this one. With bits 0 and 2 set (5),
    // unticking bit 2 uses mask 4 and leaves 1.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    std::uint8_t value = m_working.Repertoire;
    value = ticked ? static_cast<std::uint8_t>(value | mask) : static_cast<std::uint8_t>(value & ~mask);
    write([&](DanceRecord& r) { r.Repertoire = value; });
}

std::uint8_t DanceEditScreen::repertoireValue() const
{
    return m_working.Repertoire;
}

// The box is set before write(), because write() emits changed() and the window then re-reads the
// boxes.
void DanceEditScreen::setComment(const QString& text)
{
    m_boxes.comment = text;
    write([&](DanceRecord& r) { r.Comment = text; });
}

void DanceEditScreen::setChoreographerText(const QString& text)
{
    m_boxes.choreographer = text;
    write([&](DanceRecord& r) { r.Choreographer = text; });
}

// While typing, setChoreographerText() stores the text untrimmed; leaving the box is what trims
// both box and records.
void DanceEditScreen::choreographerLeft()
{
    const QString trimmed = m_boxes.choreographer.trimmed();
    m_boxes.choreographer = trimmed;
    write([&](DanceRecord& r) { r.Choreographer = trimmed; });
    if (!trimmed.isEmpty() && !containsIgnoringCase(m_choreographers, trimmed))
        m_choreographers.append(trimmed);
    // write() has already signalled, but before the list could grow, so a second signal is needed
    // for the new entry.
    Q_EMIT changed();
}

// The box keeps the blanks as typed while the records get the trimmed text. countryLeft() brings
// the box into line later.
void DanceEditScreen::setCountryText(const QString& text)
{
    m_boxes.country = text;
    const QString trimmed = text.trimmed();
    write([&](DanceRecord& r) { r.Country = trimmed; });
}

// The choice is stored before the warning appears, so the message only informs: a region stays in
// the records until another value is entered.
void DanceEditScreen::chooseCountry(const QString& entry)
{
    m_boxes.country = entry;
    write([&](DanceRecord& r) { r.Country = entry; });
    if (isRegionEntry(entry))
        m_s.prompts.message(regionWarning());
}

void DanceEditScreen::countryLeft()
{
    const QString trimmed = m_boxes.country.trimmed();
    m_boxes.country = trimmed;
    write([&](DanceRecord& r) { r.Country = trimmed; });
    addCountry(trimmed);
    Q_EMIT changed();
}

// Blank text and entries already listed are ignored. No changed() is emitted here, so a caller
// must signal the longer list itself, as countryLeft() does.
void DanceEditScreen::addCountry(const QString& country)
{
    const QString trimmed = country.trimmed();
    if (!trimmed.isEmpty() && !containsIgnoringCase(m_countries, trimmed))
        m_countries.append(trimmed);
}

void DanceEditScreen::setYearText(const QString& text)
{
    m_boxes.yearReleased = text;
    // The fraction is cut off and the range applied before the cast, so the value fits 16 bits:
    // 1987.6 gives 1987 and 20000 gives 16000. The box keeps the typed text either way.
    const double year = std::clamp(std::trunc(SettingsLine::leadingNumber(text)), 0.0, 16000.0);
    write([&](DanceRecord& r) { r.Year = static_cast<std::int16_t>(year); });
}

void DanceEditScreen::setDateBoxes(const QString& month, const QString& day, const QString& year)
{
    // toInt() gives 0 for an empty or non-numeric box, and QDate has no month, day or year 0, so
    // such input is invalid too.
    const QDate date(year.toInt(), month.toInt(), day.toInt());
    // An impossible date is replaced, not rejected: 2/30/2024 puts today's date in the boxes and
    // the records.
    if (!date.isValid()) {
        today();
        return;
    }
    m_boxes.month = month;
    m_boxes.day = day;
    m_boxes.year = year;
    write([&](DanceRecord& r) { r.LastTaught = dateOnly(date); });
}

void DanceEditScreen::today()
{
    const QDate date = m_s.clock.today();
    m_boxes.month = QString::number(date.month());
    m_boxes.day = QString::number(date.day());
    m_boxes.year = QString::number(date.year());
    write([&](DanceRecord& r) { r.LastTaught = dateOnly(date); });
}

void DanceEditScreen::setSpeedText(const QString& text)
{
    m_boxes.speed = text;
    double v = SettingsLine::leadingNumber(text);
    // 20 itself is accepted, while -20 is already too slow. "25" ends as box "20" and factor 1.2;
    // "-30" ends as box "-19.8" and factor 0.802.
    if (v > 20) {
        m_s.prompts.message(speedTooFastMessage());
        m_boxes.speed = QStringLiteral("20");
        v = 20;
    } else if (v <= -20) {
        m_s.prompts.message(speedTooSlowMessage());
        m_boxes.speed = QStringLiteral("-19.8");
        v = -19.8;
    }
    const double factor = 1 + v / 100;
    write([&](DanceRecord& r) { r.Speed = factor; });
    // The engine follows only when the dance being listened to is the one in the name box, or when
    // nothing is active; otherwise another dance's tempo would change. The record has the new
    // speed in either case.
    if (m_mode == Mode::Update && m_update->listening() && (m_boxes.name == m_update->listenName() || playerIdle()))
        m_s.engine.setTempo(factor);
}

void DanceEditScreen::setVolumeText(const QString& text)
{
    m_boxes.volume = text;
    // An empty box or a sign alone is no value yet: a dance playing in the
    // Program must not jump to full volume while the number is typed.
    const QString trimmed = text.trimmed();
    // The box shows the unfinished text, but the records and the engine keep the previous volume.
    if (trimmed.isEmpty() || trimmed == QLatin1String("-") || trimmed == QLatin1String("+")) {
        Q_EMIT changed();
        return;
    }
    // Limited before the cast to 16 bits: "-450.7" gives -450, "-9000" gives -4000 and "300" gives
    // 0.
    const auto volume =
        static_cast<std::int16_t>(std::clamp(std::trunc(SettingsLine::leadingNumber(text)), -4000.0, 0.0));
    write([&](DanceRecord& r) { r.Volume = volume; });
    // Besides limiting the engine change to update mode, this keeps the null edited dance from
    // being dereferenced below.
    if (m_mode != Mode::Update || !m_edited)
        return;
    // Here the match is by file path, not by name as in setSpeedText(): an active engine is
    // adjusted only when it holds the edited dance's own file.
    if (playerIdle() || m_s.engine.fileName() == m_s.paths.toNative(m_edited->Folder, m_edited->Filename))
        m_s.engine.setVolume(volume);
}

bool DanceEditScreen::playerIdle() const
{
    // Not the opposite of playerPlaying(): a paused engine gives false from both. Stalled counts
    // as playing, so a hold-up in playback does not make the engine idle.
    const auto activity = m_s.engine.activity();
    return activity != AudioEngine::Activity::Playing && activity != AudioEngine::Activity::Stalled &&
           activity != AudioEngine::Activity::Paused;
}

bool DanceEditScreen::playerPlaying() const
{
    const auto activity = m_s.engine.activity();
    return activity == AudioEngine::Activity::Playing || activity == AudioEngine::Activity::Stalled;
}

// The index starts at 0, whereas setType() takes 1 to 8. The database is asked for on each call,
// so the caption follows the session's current one.
QString DanceEditScreen::typeCaption(int i) const
{
    return m_s.settings.typeCaption(m_s.session.database(), i);
}

int DanceEditScreen::typeColour(int i) const
{
    return m_s.settings.typeColour(m_s.session.database(), i);
}

QString DanceEditScreen::styleCaption(int i) const
{
    return m_s.settings.styleCaption(m_s.session.database(), i);
}

QString DanceEditScreen::repertoireCaption(int i) const
{
    return m_s.settings.repertoireCaption(m_s.session.database(), i);
}
