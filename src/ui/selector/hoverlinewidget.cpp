#include "ui/selector/hoverlinewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel* HoverLineWidget::field(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
    return label;
}

HoverLineWidget::HoverLineWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("hoverLine"));
    setAccessibleName(QStringLiteral("Dance data"));
    m_energy = field("hoverEnergy");
    m_complexity = field("hoverComplexity");
    m_choreographer = field("hoverChoreographer");
    m_placeCaption = field("hoverPlaceCaption");
    m_place = field("hoverPlace");
    m_length = field("hoverLength");
    m_comment = field("hoverComment");

    QFont bold = font();
    bold.setBold(true);
    m_placeCaption->setFont(bold);
    m_placeCaption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont italic = font();
    italic.setItalic(true);
    m_comment->setFont(italic);

    auto* fields = new QHBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    const int gap = fontMetrics().averageCharWidth() * 2;
    fields->setSpacing(gap);
    fields->addWidget(m_energy, 3);
    fields->addWidget(m_complexity, 2);
    fields->addWidget(m_choreographer, 4);
    auto* place = new QHBoxLayout;
    place->setSpacing(fontMetrics().averageCharWidth());
    place->addWidget(m_placeCaption);
    place->addWidget(m_place, 1);
    fields->addLayout(place, 4);
    fields->addWidget(m_length, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(fields);
    layout->addWidget(m_comment);
    showLine(PanelHoverLine::hidden());
}

void HoverLineWidget::showLine(const PanelHoverLine& line)
{
    m_line = line;
    const auto set = [](QLabel* label, const QString& text, bool shown) {
        label->setText(text);
        label->setToolTip(text);
        label->setAccessibleName(text);
        label->setVisible(shown);
    };
    set(m_energy, line.energy, line.fieldsShown);
    set(m_complexity, line.complexity, line.fieldsShown);
    set(m_choreographer, line.choreographer, line.fieldsShown);
    set(m_placeCaption, line.placeCaption, line.fieldsShown);
    set(m_place, line.place, line.fieldsShown);
    set(m_length, line.length, line.fieldsShown);
    set(m_comment, line.comment, line.commentShown());
}
