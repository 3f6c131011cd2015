/*
 * Holds the band values, the button names and the preset name, and signals a change only when
 * something really differs. Slider moves, reset() and presets all go through setValue(), so every
 * value is clamped and announced the same way. TonePreset does the file work; this code turns its
 * failed reads and writes into prompts and refills the buttons after a save or a delete.
 */
#include "playback/tonecontrol.h"

#include "platform/notices.h"
#include "platform/prompts.h"

#include <algorithm>

ToneControl::ToneControl(QString programDir, Prompts& prompts, QObject* parent)
    : QObject(parent)
    , m_programDir(std::move(programDir))
    , m_prompts(prompts)
{
    // Filled with blanks from the start, because pressButton() indexes the list without checking
    // its size and may be called before refillButtons().
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons << QString();
}

int ToneControl::value(int band) const
{
    // The 0 for an unknown band is also a valid slider value, so callers cannot use it to detect
    // an error.
    if (band < 0 || band >= BandCount)
        return 0;
    return m_values[static_cast<size_t>(band)];
}

void ToneControl::setValue(int band, int value)
{
    if (band < 0 || band >= BandCount)
        return;
    value = std::clamp(value, MinValue, MaxValue);
    int& slot = m_values[static_cast<size_t>(band)];
    if (slot == value)
        return;
    // Stored before the signal, so a listener that calls value(band) reads the new value.
    slot = value;
    Q_EMIT valueChanged(band);
}

void ToneControl::reset()
{
    for (int band = 0; band < BandCount; ++band)
        setValue(band, Defaults[static_cast<size_t>(band)]);
}

void ToneControl::refillButtons()
{
    const QStringList names = TonePreset::list(m_programDir);
    QStringList buttons;
    // With two presets, buttons 0 and 1 get names and the other four are blank. A seventh preset
    // gets no button but can still be loaded by name.
    for (int i = 0; i < ButtonCount; ++i)
        buttons << (i < names.size() ? names[i] : QString());
    if (buttons == m_buttons)
        return;
    m_buttons = buttons;
    Q_EMIT buttonsChanged();
}

void ToneControl::setPresetName(const QString& name)
{
    if (name == m_presetName)
        return;
    m_presetName = name;
    Q_EMIT presetNameChanged();
}

void ToneControl::pressButton(int button)
{
    if (button < 0 || button >= ButtonCount)
        return;
    // A copy, so the name survives if a listener to presetNameChanged() refills the buttons before
    // loadPreset() runs.
    const QString name = m_buttons[button];
    if (name.trimmed().isEmpty())
        return;
    setPresetName(name);
    loadPreset(name);
}

bool ToneControl::loadPreset(const QString& name)
{
    const TonePreset::ReadResult preset = TonePreset::read(m_programDir, name);
    // Values are applied in file order up to the first bad line, as each
    // slider takes its value the moment it is read.
    for (size_t band = 0; band < preset.values.size(); ++band)
        setValue(static_cast<int>(band), preset.values[band]);
    if (!preset.ok)
        m_prompts.message(QStringLiteral("Can't load the tone preset \"%1\": %2.").arg(name, preset.problem));
    return preset.ok;
}

bool ToneControl::savePreset()
{
    const TonePreset::NameCheck check = TonePreset::checkName(m_presetName);
    if (check != TonePreset::NameCheck::Ok) {
        m_prompts.message(TonePreset::nameMessage(check));
        return false;
    }
    QString error;
    const bool written = TonePreset::write(m_programDir, m_presetName, m_values, &error);
    if (!written)
        m_prompts.message(QStringLiteral("Can't save the tone preset \"%1\": %2").arg(m_presetName, error));
    // Done even after a failed write, so the buttons show what the directory holds now.
    refillButtons();
    return written;
}

void ToneControl::deletePreset()
{
    // Must come before the name box is cleared, since the box holds the name of the file to
    // delete.
    TonePreset::remove(m_programDir, m_presetName);
    refillButtons();
    setPresetName(QString());
}

void ToneControl::loadFirstPreset()
{
    refillButtons();
    // With no presets button 0 is blank, so the press does nothing and the sliders keep their
    // values.
    pressButton(0);
}

QString ToneControl::reverbReminderText()
{
    return QStringLiteral("FYI only:  Reverb is on.\r\n\r\n"
                          "- If you don't want that, bring up Tone Control\r\n"
                          " (Main menu/Utilities) and alter *first* tone preset");
}

bool ToneControl::showReverbReminderOnce(Notices& notices)
{
    // The question is asked once per run, on the first database choice; a
    // later change of database does not bring the reminder back.
    if (m_reverbReminderChecked)
        return false;
    // Set before the reverb is tested, so a first call with the reverb off also uses up the run's
    // only chance.
    m_reverbReminderChecked = true;
    if (!reverbReminderDue())
        return false;
    notices.noticeOn(reverbReminderText(), true);
    return true;
}
