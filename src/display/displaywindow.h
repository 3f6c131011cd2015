#pragma once

#include <QPoint>
#include <QString>

// The Dance Hall Display's window as the evening drives it: switched on and
// off, placed, refreshed from the inputs it asks for, hidden at exit. The
// window decides nothing about what it shows; the evening decides when.
// UI thread only.
class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;

    virtual bool isOn() const = 0;
    // Shows the window where the settings place it.
    virtual void switchOn() = 0;
    virtual void toggle() = 0;
    // "Reset Dance Hall Display": back to the settings' place and size.
    virtual void resetPlacement() = 0;
    // The background of the rows, an RGB integer with red in the low byte.
    virtual void applyBackground(int rgb) = 0;
    // Rebuilds the window from fresh inputs.
    virtual void RefreshDisplay() = 0;
    virtual void setClockText(const QString& text) = 0;
    virtual void setProgress(double markerPosition, double barWidth) = 0;
    // Top-left corner in twips, as mon2.txt holds it.
    virtual QPoint positionTwips() const = 0;
    virtual void moveToTwips(QPoint topLeft) = 0;
    virtual void bringToFront() = 0;
    // Hidden, not switched off: a display shown at exit comes back at the next start.
    virtual void closeForExit() = 0;
};
