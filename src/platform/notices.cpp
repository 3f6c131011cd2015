#include "notices.h"

#include "timers.h"

// Sizes of the Notice frame, in twips. The sizes for a notice are given as
// "height x width": the text area becomes 500 high and 4635 wide inside a frame
// 900 high and 5000 wide. That is the reading under which the numbers fit
// together: the frame is 400 higher and 365 wider than its text area, a notice
// "with OK" widens the 5000 frame to 5865 (the resting width), and the OK button
// restores the resting heights 2385 and 1785.
namespace {
constexpr int NoticeTextHeight = 500;
constexpr int NoticeTextWidth = 4635;
constexpr int NoticeFrameHeight = 900;
constexpr int NoticeFrameWidth = 5000;
constexpr int NoticeFrameWidthWithOk = 5865;
constexpr int OkFrameHeight = 2385;
constexpr int OkTextHeight = 1785;
// A remembered frame height at or below this means nothing was remembered.
constexpr int RememberedHeightMinimum = 20;
} // namespace

Notices::Notices(Timers& timers, QObject* parent)
    : QObject(parent)
    , m_timer(timers.create(QStringLiteral("notice")))
{
    m_timer->setEnabled(false);
    m_timer->setInterval(NoticeTimerMs);
    m_timer->setOnTimeout([this] {
        if (m_visible)
            noticeOff();
        m_timer->setEnabled(false);
        Q_EMIT noticeTimerFired();
    });
}

Notices::~Notices() = default;

void Notices::noticeOn(const QString& text, bool withOk)
{
    m_savedFrameWidth = m_frameWidth;
    m_savedFrameHeight = m_frameHeight;
    m_savedTextWidth = m_textWidth;
    m_savedTextHeight = m_textHeight;

    m_textHeight = NoticeTextHeight;
    m_textWidth = NoticeTextWidth;
    m_frameHeight = NoticeFrameHeight;
    m_frameWidth = NoticeFrameWidth;
    m_text = text;
    m_visible = !m_otherShowing;
    if (withOk) {
        m_frameWidth = NoticeFrameWidthWithOk;
        m_okVisible = true;
    } else {
        m_busy = true;
        m_okVisible = false;
    }
    Q_EMIT changed();
    Q_EMIT paintRequested();
}

void Notices::noticeText(const QString& text)
{
    m_text = text;
    m_visible = !m_otherShowing;
    Q_EMIT changed();
}

void Notices::noticeOff()
{
    m_visible = false;
    if (!m_otherShowing)
        m_busy = false;
    if (m_savedFrameHeight > RememberedHeightMinimum) {
        m_frameWidth = m_savedFrameWidth;
        m_frameHeight = m_savedFrameHeight;
        m_textWidth = m_savedTextWidth;
        m_textHeight = m_savedTextHeight;
    }
    m_okVisible = true;
    Q_EMIT changed();
}

void Notices::pressOk()
{
    m_frameHeight = OkFrameHeight;
    m_textHeight = OkTextHeight;
    m_text.clear();
    m_visible = false;
    Q_EMIT changed();
}

void Notices::startNoticeTimer()
{
    // Enabling a running timer would not restart it; a fresh notice gets its
    // full six seconds.
    m_timer->setEnabled(false);
    m_timer->setInterval(NoticeTimerMs);
    m_timer->setEnabled(true);
}

bool Notices::noticeTimerRunning() const
{
    return m_timer->isEnabled();
}

void Notices::setOtherScreenNoticeShowing(bool showing)
{
    if (m_otherShowing == showing)
        return;
    m_otherShowing = showing;
    Q_EMIT changed();
}

void Notices::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT changed();
}

void Notices::setFrameSize(int width, int height, int textWidth, int textHeight)
{
    m_frameWidth = width;
    m_frameHeight = height;
    m_textWidth = textWidth;
    m_textHeight = textHeight;
    Q_EMIT changed();
}
