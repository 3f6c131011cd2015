#pragma once

#include "selector/panelhoverline.h"

#include <QWidget>

class QLabel;

// The hover line under the Selector rows: energy, complexity, choreographer,
// "From:"/"By:" with its value, and length in one line, the comment under it.
// Its height stays the same whatever it shows, so the panel never jumps.
class HoverLineWidget : public QWidget {
    Q_OBJECT
public:
    explicit HoverLineWidget(QWidget* parent = nullptr);

    void showLine(const PanelHoverLine& line);
    const PanelHoverLine& line() const { return m_line; }

private:
    QLabel* field(const char* name);

    PanelHoverLine m_line;
    QLabel* m_energy;
    QLabel* m_complexity;
    QLabel* m_choreographer;
    QLabel* m_placeCaption;
    QLabel* m_place;
    QLabel* m_length;
    QLabel* m_comment;
};
