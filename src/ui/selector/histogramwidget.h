#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class HistogramGroupView;
class HistogramModel;
class QCheckBox;

// The histograms under the Selector: "Show in Histograms:" with the boxes
// "Queue" and "Played", and the four groups of bars (Type, Energy,
// Complexity, Age). Renders a HistogramModel and forwards the two boxes to it.
class HistogramWidget : public QWidget {
    Q_OBJECT
public:
    // `model` must outlive the widget.
    explicit HistogramWidget(HistogramModel& model, QWidget* parent = nullptr);

    // The Type group's captions and colours: those of types 1 and 2 of the
    // open database.
    void setTypeLook(const QString& caption1, const QString& caption2, const QColor& colour1, const QColor& colour2);

    QCheckBox* queueBox() const { return m_queue; }
    QCheckBox* playedBox() const { return m_played; }
    HistogramGroupView* group(int index) const { return m_groups[static_cast<std::size_t>(index)]; }

private:
    void sync();

    HistogramModel& m_model;
    QCheckBox* m_queue;
    QCheckBox* m_played;
    std::array<HistogramGroupView*, 4> m_groups{};
};
