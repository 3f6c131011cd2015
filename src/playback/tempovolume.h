#pragma once

#include "playback/temposcale.h"

#include <QObject>
#include <QString>

#include <functional>

class AudioEngine;
class DanceTable;

// The tempo and volume sliders of the main window, with their keys (F5, F6,
// F7, Shift+F6, Shift+F7) and "Save this Tempo". The sliders hold the tempo
// and volume of the dance on the now-playing line: every change goes to the
// engine at once, and a volume change goes into that dance's record at once.
// Records change in memory only; the database writer saves them later.
//
// UI thread only. The widgets show tempo(), tempoLabel() and volume() and call
// the setters; the engine's host reads speedFactor() and volume() when it
// reloads.
class TempoVolume : public QObject {
    Q_OBJECT
public:
    static constexpr int TempoMin = TempoScale::SliderMin;
    static constexpr int TempoMax = TempoScale::SliderMax;
    static constexpr int TempoSmallStep = 1;
    static constexpr int TempoLargeStep = 5;
    static constexpr int VolumeMin = -4000;
    static constexpr int VolumeMax = 0;
    static constexpr int VolumeSmallStep = 100;
    static constexpr int VolumeLargeStep = 300;
    static constexpr int VolumeAtStartUp = -780;
    static constexpr int KeyVolumeStep = 500;

    // `nowPlayingLine` gives the text of the now-playing line when a record is
    // to change; the table is the open database's.
    TempoVolume(DanceTable& dances, AudioEngine& engine, std::function<QString()> nowPlayingLine,
                QObject* parent = nullptr);

    int tempo() const { return m_tempo; }
    // The speed factor the engine plays at: the slider's.
    double speedFactor() const { return TempoScale::speedOf(m_tempo); }
    int volume() const { return m_volume; }
    // The text beside the tempo slider: the change in percent, as a plain
    // number. It shows the Speed a dance started with until the slider moves.
    const QString& tempoLabel() const { return m_tempoLabel; }

    // The tempo slider moved or was set (clamped to -99 .. 100): the engine
    // gets the slider's speed factor and the label shows it. The engine gets
    // it even when the slider stays where it was, so a freshly loaded dance
    // never keeps the engine's normal tempo under a slider that says
    // otherwise.
    void setTempo(int value);
    // The volume slider moved or was set (clamped to -4000 .. 0): the engine
    // volume and the record of the dance on the now-playing line follow.
    void setVolume(int value);

    // A dance starts with its record's Speed (already corrected by the
    // sequencer; 1.0 for a CD track): the slider goes to the nearest step, the
    // engine follows the slider, and the label shows the Speed itself, so
    // "Save this Tempo" keeps it exactly.
    void showSpeed(double speed);
    // The same file starts again: the engine, which loaded it at normal tempo,
    // gets the slider's factor; the label keeps what it shows.
    void reapplyTempo();

    // The keys and buttons.
    void resetTempo();  // F5, "Reset"
    void slowDown();    // F6
    void speedUp();     // F7
    void lowerVolume(); // Shift+F6
    void raiseVolume(); // Shift+F7
    // "Save this Tempo": the record of the dance on the now-playing line gets
    // Speed = 1 + label/100. Nothing changes for a line that names no dance.
    void saveTempo();

    // The key rules as plain functions of the slider value.
    static int slowedDown(int tempo);
    static int spedUp(int tempo);
    static int lowered(int volume);
    static int raised(int volume);

Q_SIGNALS:
    void tempoChanged(int value);
    void tempoLabelChanged(const QString& text);
    void volumeChanged(int value);
    // The focus goes back to the Selector's search box.
    void focusSearchBoxRequested();

private:
    // The slider takes `value` and the engine its factor; the label shows `label`.
    void applyTempo(int value, const QString& label);
    void setTempoLabel(const QString& text);
    // While a dance plays past its first second, a slider gives the focus back.
    void focusBackWhenPlaying();

    DanceTable& m_dances;
    AudioEngine& m_engine;
    std::function<QString()> m_nowPlayingLine;
    int m_tempo = 0;
    int m_volume = VolumeAtStartUp;
    QString m_tempoLabel = QStringLiteral("0");
};
