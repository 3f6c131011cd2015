#include "ui/selector/hoverlinewidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

QLabel* HoverLineWidget::field(const char* name)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    // The layout never asks a field for its text's width (a shortened text
    // would shrink its own room): showLine() caps each field at its text.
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
    m_length->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont italic = font();
    italic.setItalic(true);
    m_comment->setFont(italic);

    // The five fields in their order on two lines, as the column is too
    // narrow for one: energy, complexity and choreographer, then "From:"
    // with the place, and the length at the right. The short fields (a word
    // from a fixed list, the caption, the length) take the room their text
    // needs first; the choreographer and the place take the rest.
    constexpr int Short = 1000;
    constexpr int Free = 1;
    const int gap = fontMetrics().averageCharWidth() * 2;
    auto* first = new QHBoxLayout;
    first->setSpacing(gap);
    first->addWidget(m_energy, Short);
    first->addWidget(m_complexity, Short);
    first->addWidget(m_choreographer, Free);
    first->addStretch(0);
    auto* second = new QHBoxLayout;
    second->setSpacing(fontMetrics().averageCharWidth());
    second->addWidget(m_placeCaption, Short);
    second->addWidget(m_place, Free);
    second->addStretch(0);
    second->addSpacing(gap);
    second->addWidget(m_length, Short);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addLayout(first);
    layout->addLayout(second);
    layout->addWidget(m_comment);
    showLine(PanelHoverLine::hidden());
}

void HoverLineWidget::showLine(const PanelHoverLine& line)
{
    m_line = line;
    const auto set = [](QLabel* label, const QString& text, bool shown) {
        label->setToolTip(text);
        label->setAccessibleName(text);
        // A pixel to spare for rounding in the text's width.
        label->setMaximumWidth(label->fontMetrics().horizontalAdvance(text) + 1);
        label->setVisible(shown);
    };
    set(m_energy, line.energy, line.fieldsShown);
    set(m_complexity, line.complexity, line.fieldsShown);
    set(m_choreographer, line.choreographer, line.fieldsShown);
    set(m_placeCaption, line.placeCaption, line.fieldsShown);
    set(m_place, line.place, line.fieldsShown);
    set(m_length, line.length, line.fieldsShown);
    set(m_comment, line.comment, line.commentShown());
    layout()->activate();
    fitTexts();
}

void HoverLineWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTexts();
}

void HoverLineWidget::fitTexts()
{
    const std::pair<QLabel*, const QString*> fields[] = {{m_energy, &m_line.energy},
                                                         {m_complexity, &m_line.complexity},
                                                         {m_choreographer, &m_line.choreographer},
                                                         {m_placeCaption, &m_line.placeCaption},
                                                         {m_place, &m_line.place},
                                                         {m_length, &m_line.length},
                                                         {m_comment, &m_line.comment}};
    for (const auto& [label, text] : fields) {
        const QString shown = label->fontMetrics().elidedText(*text, Qt::ElideRight, label->contentsRect().width());
        if (label->text() != shown)
            label->setText(shown);
    }
}
