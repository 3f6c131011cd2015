/*
 * Draws the state of a Notices model as a framed text with an OK button at the bottom centre of
 * the parent. Model signals lead to sync, which copies the text, button, wait pointer, place and
 * visibility; paintNow does the same and then lets pending events run. A click on OK only calls
 * pressOk on the model, so the frame waits for the model to report back. The wait pointer belongs
 * to the whole application, so m_busyPointer records whether this frame has pushed one.
 */
#include "ui/noticeframe.h"

#include "platform/notices.h"
#include "ui/accessiblename.h"
#include "ui/twips.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

NoticeFrame::NoticeFrame(Notices& notices, QWidget* parent)
    : QGroupBox(QStringLiteral("Notice"), parent)
    , m_notices(notices)
    , m_text(new QLabel(this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("noticeFrame"));
    Accessible::name(this, title());
    m_text->setObjectName(QStringLiteral("noticeText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont larger = m_text->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.1);
    m_text->setFont(larger);
    m_ok->setObjectName(QStringLiteral("noticeOk"));
    Accessible::name(m_ok, m_ok->text());
    m_ok->setAutoDefault(false);

    // A notice stands out from the lists it floats over.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xff, 0xf6, 0xd5));
    palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    setPalette(palette);
    if (parent)
        parent->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_ok, 0, Qt::AlignVCenter);

    connect(m_ok, &QPushButton::clicked, this, [this] { m_notices.pressOk(); });
    connect(&m_notices, &Notices::changed, this, &NoticeFrame::sync);
    connect(&m_notices, &Notices::paintRequested, this, &NoticeFrame::paintNow);
    sync();
}

NoticeFrame::~NoticeFrame()
{
    // An override cursor outlives the widget that set it, so one still held here has to be popped.
    setBusyPointer(false);
}

void NoticeFrame::sync()
{
    const QString text = m_notices.text();
    if (m_text->text() != text) {
        m_text->setText(text);
        m_text->setAccessibleName(text);
    }
    m_ok->setVisible(m_notices.okVisible());
    setBusyPointer(m_notices.busy());
    // Placed after the text and the button are set, since both affect the height, and before
    // showing, so the frame does not appear at its old spot.
    place();
    setVisible(m_notices.visible());
    if (isVisible())
        raise();
}

void NoticeFrame::place()
{
    const int width = Twips::toPixelsX(m_notices.frameWidth(), this);
    const int minHeight = Twips::toPixelsY(m_notices.frameHeight(), this);
    setFixedWidth(width);
    // With a model height of 80 pixels and wrapped text needing 120, the frame becomes 120 high.
    const int height = std::max(minHeight, hasHeightForWidth() ? heightForWidth(width) : sizeHint().height());
    setFixedHeight(height);
    if (const QWidget* parent = parentWidget()) {
        const int margin = 12;
        // In an 800 by 600 parent, a 300 by 100 frame lands at 250, 488.
        move(std::max(0, (parent->width() - width) / 2), std::max(0, parent->height() - height - margin));
    }
}

bool NoticeFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QGroupBox::eventFilter(watched, event);
}

void NoticeFrame::paintNow()
{
    sync();
    // The notice must be on screen before the long operation that follows it;
    // user input waits so that no command starts in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void NoticeFrame::setBusyPointer(bool busy)
{
    // Qt stacks override cursors, so a repeated call with the same value must not push or pop
    // again.
    if (busy == m_busyPointer)
        return;
    m_busyPointer = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
