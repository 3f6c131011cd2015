#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <array>

// One group of three histogram bars, each with its count above it, and the
// group's captions under them: one caption per bar, or one line spanning the
// group ("Slow    Med    Fast"). The largest count of the group is drawn full
// height; a count of 0 draws no bar. Its accessible name reads the counts.
class HistogramGroupView : public QWidget {
    Q_OBJECT
public:
    HistogramGroupView(QString groupName, QWidget* parent = nullptr);

    // Three captions, one per bar; or a single caption for the whole group.
    void setCaptions(const QStringList& captions);
    void setBarColours(const std::array<QColor, 3>& colours);
    void setCounts(const std::array<int, 3>& counts);
    const std::array<int, 3>& counts() const { return m_counts; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();
    // The words that name bar i in the accessible name.
    QString barName(int bar) const;

    QString m_groupName;
    QStringList m_captions;
    std::array<QColor, 3> m_colours;
    std::array<int, 3> m_counts{};
};
