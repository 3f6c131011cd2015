#pragma once

#include "playback/tonecontrol.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QSlider;

// The "Tone Control" tool window: the four tone sliders (20 at the left end,
// 0 at the right), "&Reset", the six preset buttons, the preset name box with
// "&Save Preset" and "&Delete Preset", and "&Done", which hides it. A view of
// ToneControl: every gesture goes to the model and every change of the model
// shows here. Not modal; the model must outlive the window.
class ToneControlWindow : public QDialog {
    Q_OBJECT
public:
    explicit ToneControlWindow(ToneControl& model, QWidget* parent = nullptr);

    // The "Tone Control" menu command: refills the preset buttons and shows
    // the window with the focus.
    void showAndRefill();

    QSlider* slider(int band) const { return m_sliders[static_cast<size_t>(band)]; }
    QPushButton* presetButton(int button) const { return m_presetButtons[static_cast<size_t>(button)]; }
    QLineEdit* nameBox() const { return m_nameBox; }

private:
    void showValue(int band);
    void showButtons();
    void showPresetName();

    ToneControl& m_model;
    std::array<QSlider*, ToneControl::BandCount> m_sliders{};
    std::array<QPushButton*, ToneControl::ButtonCount> m_presetButtons{};
    QLineEdit* m_nameBox = nullptr;
};
