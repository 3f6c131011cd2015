/*
 * Draws a flat button with two faces, the caption and the clear caption, and swaps them as the
 * mouse comes over it. The clear face stays when the mouse leaves: the owner has to call
 * resetCaption() to bring the normal one back. Drops that carry a list row are passed on as a
 * signal, and what they do is decided by the receiver.
 */
#include "ui/queue/queueheader.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor CaptionText(18, 0, 0);
const QColor CaptionBackground(0xA2, 0xA2, 0xE8);
const QColor ClearText(255, 255, 128);
const QColor ClearBackground(255, 100, 100);

} // namespace

QueueHeader::QueueHeader(const QString& caption, const QString& clearCaption, QWidget* parent)
    : QAbstractButton(parent)
    , m_caption(caption)
    , m_clearCaption(clearCaption)
{
    setText(caption);
    setAccessibleName(caption);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would arrive only while a button is held, and the clear caption
    // could not return on a plain move.
    setMouseTracking(true);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void QueueHeader::setTakesDrops(bool takes)
{
    setAcceptDrops(takes);
}

QSize QueueHeader::sizeHint() const
{
    // Measured over both captions, so swapping them does not shift the layout. With a text height
    // of 16 the header is 16 + 8 = 24 high.
    const QFontMetrics metrics = fontMetrics();
    const int width = std::max(metrics.horizontalAdvance(m_caption), metrics.horizontalAdvance(m_clearCaption));
    return QSize(width + metrics.averageCharWidth() * 4, metrics.height() + metrics.height() / 2);
}

QSize QueueHeader::minimumSizeHint() const
{
    return sizeHint();
}

void QueueHeader::setClearShown(bool shown)
{
    // Mouse moves call this constantly; an unchanged state must not cost a repaint.
    if (shown == m_clearShown)
        return;
    m_clearShown = shown;
    const QString& shownCaption = shown ? m_clearCaption : m_caption;
    setText(shownCaption);
    // A caption may carry a leading space for its looks, which a screen reader does not need.
    setAccessibleName(shownCaption.trimmed());
    update();
}

void QueueHeader::showClear()
{
    setClearShown(true);
}

void QueueHeader::resetCaption()
{
    setClearShown(false);
}

void QueueHeader::enterEvent(QEnterEvent* event)
{
    showClear();
    QAbstractButton::enterEvent(event);
}

void QueueHeader::mouseMoveEvent(QMouseEvent* event)
{
    // Back over the header after a question closed: the clear caption again.
    showClear();
    // Taken here: passed on, the background under the header would reset it.
    if (isDown())
        QAbstractButton::mouseMoveEvent(event);
    else
        event->accept();
}

void QueueHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_clearShown ? ClearBackground : CaptionBackground);
    painter.setPen(m_clearShown ? ClearText : CaptionText);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void QueueHeader::dragEnterEvent(QDragEnterEvent* event)
{
    // Any readable list row is welcome here; the source is not examined.
    if (QueueDragMime::read(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QueueHeader::dropEvent(QDropEvent* event)
{
    const std::optional<Drag> drag = QueueDragMime::read(event->mimeData());
    if (!drag) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    Q_EMIT dropped(*drag);
}
