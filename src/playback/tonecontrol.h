#pragma once

#include "playback/tonepreset.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class Notices;
class Prompts;

// The tone control: the four tone sliders the audio engine applies to every
// dance (three EQ bands and the reverb), the tone presets and the six preset
// buttons, and the name box of the Tone Control window. The window only shows
// this state and forwards clicks. UI thread only.
//
// The engine reads value(band) whenever it applies a band; valueChanged(band)
// tells it to apply that band now.
class ToneControl : public QObject {
    Q_OBJECT
public:
    enum Band { Bass = 0, Midrange = 1, Treble = 2, Reverb = 3 };
    static constexpr int BandCount = TonePreset::ValueCount;
    static constexpr int MinValue = TonePreset::MinValue;
    static constexpr int MaxValue = TonePreset::MaxValue;
    // EQ flat, reverb off.
    static constexpr std::array<int, BandCount> Defaults{10, 10, 10, 20};
    static constexpr int ButtonCount = 6;

    // Presets are kept in `programDir`; errors are shown through `prompts`.
    ToneControl(QString programDir, Prompts& prompts, QObject* parent = nullptr);

    // Slider value of a band, 0..20 (20 at the slider's left end).
    int value(int band) const;
    const std::array<int, BandCount>& values() const { return m_values; }
    // Clamps to 0..20; emits valueChanged(band) when the value changes.
    void setValue(int band, int value);
    // "&Reset": 10, 10, 10, 20, each change applied at once.
    void reset();

    // The preset buttons: six names, blank where there is no preset. Filled by
    // refillButtons() from the program directory.
    const QStringList& buttons() const { return m_buttons; }
    void refillButtons();

    // The name box.
    const QString& presetName() const { return m_presetName; }
    void setPresetName(const QString& name);

    // A preset button: a blank one does nothing. Otherwise its name goes into
    // the name box and the preset is loaded.
    void pressButton(int button);
    // Loads a preset: each value read is applied at once. A file that cannot be
    // read gives a message and leaves the sliders as far as they were set.
    // Returns true when all four values were read.
    bool loadPreset(const QString& name);
    // "&Save Preset": checks the name in the name box, writes the preset
    // (replacing one of the same name) and refills the buttons. Returns true
    // when the file was written.
    bool savePreset();
    // "&Delete Preset": deletes the preset named in the name box (a missing
    // file is no error), refills the buttons, clears the name box.
    void deletePreset();

    // At player start: fill the buttons and load the first preset, if any.
    void loadFirstPreset();

    // The reminder shown once per run after the database is chosen at start-up
    // when the reverb is on.
    static QString reverbReminderText();
    bool reverbReminderDue() const { return m_values[Reverb] < MaxValue; }
    // The first call of a run shows the reminder in the Notice frame when it is
    // due; later calls do nothing. Returns true when it showed it.
    bool showReverbReminderOnce(Notices& notices);

Q_SIGNALS:
    // The slider of `band` changed: the engine applies that band now.
    void valueChanged(int band);
    void buttonsChanged();
    void presetNameChanged();

private:
    QString m_programDir;
    Prompts& m_prompts;
    std::array<int, BandCount> m_values = Defaults;
    QStringList m_buttons;
    QString m_presetName;
    bool m_reverbReminderChecked = false;
};
