/*
 * Shows the counts of a HistogramModel as four groups of bars, with two check boxes that choose
 * what is counted. A tick goes to the model, and the model's change signal makes the widget read
 * back both ticks and all counts. The widget keeps no counts or ticks of its own beyond what its
 * children display.
 */
#include "ui/selector/histogramwidget.h"

#include "selector/histogrammodel.h"
#include "ui/accessiblename.h"
#include "ui/selector/histogramgroupview.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

HistogramWidget::HistogramWidget(HistogramModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_queue(new QCheckBox(QStringLiteral("Queue"), this))
    , m_played(new QCheckBox(QStringLiteral("Played"), this))
{
    setObjectName(QStringLiteral("histograms"));
    m_queue->setObjectName(QStringLiteral("histogramQueue"));
    m_played->setObjectName(QStringLiteral("histogramPlayed"));
    Accessible::name(m_queue, m_queue->text());
    Accessible::name(m_played, m_played->text());
    // Neither clicking a box nor tabbing through the window moves the keyboard focus to it.
    m_queue->setFocusPolicy(Qt::NoFocus);
    m_played->setFocusPolicy(Qt::NoFocus);

    auto* caption = new QLabel(QStringLiteral("Show in Histograms:"), this);
    auto* boxes = new QHBoxLayout;
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->addWidget(caption);
    boxes->addWidget(m_queue);
    boxes->addWidget(m_played);
    boxes->addStretch(1);

    // The order is that of the groups in the model's bar array, and the fixed indexes below rely
    // on it too.
    const char* names[] = {"Type", "Energy", "Complexity", "Age"};
    auto* bars = new QHBoxLayout;
    bars->setContentsMargins(0, 0, 0, 0);
    bars->setSpacing(fontMetrics().averageCharWidth() * 2);
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        m_groups[i] = new HistogramGroupView(QString::fromLatin1(names[i]), this);
        m_groups[i]->setObjectName(QStringLiteral("histogram") + QString::fromLatin1(names[i]));
        bars->addWidget(m_groups[i], 1);
    }
    m_groups[1]->setCaptions({QStringLiteral("Slow    Med    Fast")});
    m_groups[2]->setCaptions({QStringLiteral("Easy    Med    Hard")});
    m_groups[3]->setCaptions({QStringLiteral("Old      Mid     New")});
    // Until the captions are set, the first two bars have blank names; the list still has three
    // entries, so they are not numbered instead.
    setTypeLook(QString(), QString(), palette().color(QPalette::Highlight), palette().color(QPalette::Highlight));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(boxes);
    layout->addLayout(bars);

    connect(m_queue, &QCheckBox::toggled, this, [this](bool on) { m_model.setQueueTicked(on); });
    connect(m_played, &QCheckBox::toggled, this, [this](bool on) { m_model.setPlayedTicked(on); });
    connect(&m_model, &HistogramModel::changed, this, &HistogramWidget::sync);
    // The signal reports only later changes, so the present state is fetched once here, after the
    // groups exist.
    sync();
}

void HistogramWidget::setTypeLook(const QString& caption1, const QString& caption2, const QColor& colour1,
                                  const QColor& colour2)
{
    // The third bar takes no caption or colour from the caller.
    m_groups[0]->setCaptions({caption1, caption2, QStringLiteral("Other")});
    m_groups[0]->setBarColours({colour1, colour2, palette().color(QPalette::Mid)});
}

void HistogramWidget::sync()
{
    {
        // Without the blockers, setting a box from the model would emit toggled and send the value
        // straight back to the model. They end with this block, so the user's clicks get through
        // again.
        const QSignalBlocker blockQueue(m_queue);
        const QSignalBlocker blockPlayed(m_played);
        m_queue->setChecked(m_model.queueTicked());
        m_played->setChecked(m_model.playedTicked());
    }
    const HistogramCounts& counts = m_model.counts();
    for (std::size_t group = 0; group < m_groups.size(); ++group) {
        // The bars of all groups lie in one array: with three to a group, Complexity, at index 2,
        // reads entries 6, 7 and 8.
        const std::size_t first = group * HistogramCounts::BarsPerGroup;
        m_groups[group]->setCounts({counts.bars[first], counts.bars[first + 1], counts.bars[first + 2]});
    }
}
