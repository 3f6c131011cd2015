/*
 * Lets the list paint itself first, then writes the hint faintly across the middle of the viewport
 * if there is no model or no row under the root index.
 */
#include "ui/hintlistview.h"

#include <QPainter>

HintListView::HintListView(QString hint, QWidget* parent)
    : QListView(parent)
    , m_hint(std::move(hint))
{
}

void HintListView::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    if (m_hint.isEmpty() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    QColor colour = palette().color(QPalette::Text);
    colour.setAlphaF(0.45f);
    painter.setPen(colour);
    painter.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
}
