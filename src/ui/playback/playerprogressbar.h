#pragma once

#include "playback/progressmarker.h"

#include <QWidget>

// The player's progress bar: a track as wide as the progress marker's units,
// with the marker at the sequencer's progress position. A click seeks to that
// spot of the dance.
class PlayerProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int Units = ProgressMarker::Units;

    explicit PlayerProgressBar(QWidget* parent = nullptr);

    int marker() const { return m_marker; }
    // 0 .. Units; the bar's colour tells a dance playing from a pause counting down.
    void setMarker(int units, bool countingDown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // A click at `fraction` 0 .. 1 of the bar's width.
    void seekRequested(double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_marker = 0;
    bool m_countingDown = false;
};
