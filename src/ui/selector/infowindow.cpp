/*
 * Lays a see-through widget over the whole main window, places the info box in it and paints two
 * lines from the box to the pressed row box. showInfo() converts global rectangles to its own
 * coordinates and keeps the target, from which paintEvent() later derives the lines. The event
 * filter keeps the overlay as large as its parent, which no layout does for it.
 */
#include "ui/selector/infowindow.h"

#include "ui/selector/infobox.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

InfoWindow::InfoWindow(QWidget* window)
    : QWidget(window)
    , m_box(new InfoBox(this))
{
    setObjectName(QStringLiteral("selectorInfoWindow"));
    setAccessibleName(QStringLiteral("Dance info"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    window->installEventFilter(this);
    setGeometry(window->rect());
    hide();
}

bool InfoWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void InfoWindow::showInfo(const QString& text, const QRect& pressedBox, const QRect& rows)
{
    setGeometry(parentWidget()->rect());
    m_box->setInfoText(text);
    // Screen readers (and the whole-program tests) read the box's text here.
    setAccessibleDescription(text);
    m_box->adjustSize();
    // A text larger than the window gets a box cut down to the window's size.
    const QSize size = m_box->sizeHint().boundedTo(this->size());
    m_target = QRect(mapFromGlobal(pressedBox.topLeft()), pressedBox.size());
    const QRect rowsHere(mapFromGlobal(rows.topLeft()), rows.size());

    // Left of the pressed box, over the choices, when it fits there; else right of the rows.
    const int gap = std::max(m_target.width(), fontMetrics().height());
    // With the target's left at 300, a gap of 20 and a box 200 wide, left is 80 and the box fits.
    // With the target at 150 it is -70, so the box goes right of the rows.
    int left = m_target.left() - gap - size.width();
    if (left < 0)
        left = rowsHere.right() + gap;
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    left = std::clamp(left, 0, std::max(0, width() - size.width()));
    int top = m_target.center().y() - size.height() / 2;
    top = std::clamp(top, 0, std::max(0, height() - size.height()));
    m_box->setGeometry(QRect(QPoint(left, top), size));

    show();
    raise();
    update();
}

void InfoWindow::hideInfo()
{
    hide();
}

QString InfoWindow::text() const
{
    return m_box->text();
}

void InfoWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Shadow));
    // The lines grow with the font: a height of 24 gives a width of 2, and small fonts stop at 1.
    pen.setWidthF(std::max(1.0, fontMetrics().height() / 12.0));
    painter.setPen(pen);
    const QRect box = m_box->geometry();
    // From the near side of the info box to the pressed row box.
    const bool leftOfTarget = box.right() < m_target.left();
    const int boxEdge = leftOfTarget ? box.right() : box.left();
    const QPointF anchor(leftOfTarget ? m_target.left() : m_target.right(), m_target.center().y());
    painter.drawLine(QPointF(boxEdge, box.top()), anchor);
    painter.drawLine(QPointF(boxEdge, box.bottom()), anchor);
}
