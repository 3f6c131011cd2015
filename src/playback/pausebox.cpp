/*
 * Keeps a text and a length in step. Typing, leaving and program changes all end in check(), which
 * either takes the number from the text or falls back to "1"; its argument decides whether the
 * setting is stored. Signals go out only on a real change.
 */
#include "playback/pausebox.h"

#include "settings/settingsline.h"

#include <cmath>

PauseBox::PauseBox(std::function<void(const QString&)> storeSetting, QObject* parent)
    : QObject(parent)
    , m_storeSetting(std::move(storeSetting))
{
}

int PauseBox::intervalMs() const
{
    return static_cast<int>(std::lround(m_length * 1000.0));
}

QString PauseBox::corrected(const QString& text)
{
    // Only zero and too large values are mended here; a negative number passes unchanged and is
    // turned down by usable().
    const double value = SettingsLine::leadingNumber(text);
    if (value == 0)
        return QStringLiteral(".001");
    if (value > MaxSeconds)
        return QStringLiteral("50");
    return text;
}

bool PauseBox::usable(const QString& text)
{
    if (SettingsLine::leadingNumber(text) < MinSeconds || text.isEmpty())
        return false;
    const QChar last = text.back();
    return last.unicode() >= u'0' && last.unicode() <= u'9';
}

void PauseBox::edit(const QString& text)
{
    // The typed text is shown first so that the correction counts as a change. With "50" in the
    // box and "500" typed, m_text goes to "500" and back to "50"; without this step the second
    // show() would find "50" already there and send no signal.
    show(text);
    const QString fixed = corrected(text);
    if (fixed != text)
        show(fixed);
    check(true);
}

void PauseBox::leave()
{
    check(true);
}

void PauseBox::check(bool storeIt)
{
    if (!usable(m_text)) {
        show(QStringLiteral("1"));
        setLength(1);
        if (storeIt && m_storeSetting)
            m_storeSetting(QStringLiteral("1"));
        if (storeIt)
            Q_EMIT focusSearchBoxRequested();
        return;
    }
    setLength(SettingsLine::leadingNumber(m_text));
    if (storeIt && m_storeSetting)
        m_storeSetting(m_text);
}

void PauseBox::set(const QString& text)
{
    show(corrected(text));
    check(false);
}

void PauseBox::show(const QString& text)
{
    if (text == m_text)
        return;
    // Stored before the signal, so a handler that sends the same text back ends at the test above.
    m_text = text;
    Q_EMIT textChanged(text);
}

void PauseBox::setLength(double seconds)
{
    if (seconds == m_length)
        return;
    m_length = seconds;
    Q_EMIT pauseLengthChanged(seconds);
}
