#pragma once

#include "selector/panelhoverline.h"

#include <QWidget>

class QLabel;

// The hover line under the Selector rows: energy, complexity and
// choreographer, then "From:"/"By:" with its value and the length, then the
// comment.
// Its height stays the same whatever it shows, so the panel never jumps. A
// text wider than its field's room ends in "…"; the field's tooltip and
// accessible name hold it whole.
class HoverLineWidget : public QWidget {
    Q_OBJECT
public:
    explicit HoverLineWidget(QWidget* parent = nullptr);

    void showLine(const PanelHoverLine& line);
    const PanelHoverLine& line() const { return m_line; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* field(const char* name);
    // Each field shows as much of its text as its width holds.
    void fitTexts();

    PanelHoverLine m_line;
    QLabel* m_energy;
    QLabel* m_complexity;
    QLabel* m_choreographer;
    QLabel* m_placeCaption;
    QLabel* m_place;
    QLabel* m_length;
    QLabel* m_comment;
};
