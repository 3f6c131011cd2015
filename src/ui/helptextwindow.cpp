/*
 * Lays out a text area above a right-aligned button and refills the same pair at each request for
 * help. The button hides the window instead of deleting it, so the widgets and their text last
 * until the next showText call.
 */
#include "ui/helptextwindow.h"

#include "ui/accessiblename.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

HelpTextWindow::HelpTextWindow(QWidget* parent)
    : QDialog(parent, Qt::WindowStaysOnTopHint)
    , m_text(new QPlainTextEdit(this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("helpText"));
    setWindowTitle(QStringLiteral("Help"));
    Accessible::name(this, windowTitle());

    m_text->setObjectName(QStringLiteral("helpTextArea"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Accessible::name(m_text, QStringLiteral("Help text"));

    m_ok->setObjectName(QStringLiteral("helpTextOk"));
    m_ok->setDefault(true);
    Accessible::name(m_ok, m_ok->text());
    connect(m_ok, &QPushButton::clicked, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    // Large enough for a screen's worth of help without scrolling.
    const QFontMetrics metrics = m_text->fontMetrics();
    resize(metrics.averageCharWidth() * 90, metrics.lineSpacing() * 30);
}

void HelpTextWindow::showText(const QString& text)
{
    m_text->setPlainText(text);
    m_text->moveCursor(QTextCursor::Start);
    // show() changes nothing for a window that is already visible, so raise() and activateWindow()
    // are what bring forward one left open behind others.
    show();
    raise();
    activateWindow();
    // With the focus on the button and not in the text, Enter or Space dismisses the help at once.
    m_ok->setFocus(Qt::OtherFocusReason);
}

QString HelpTextWindow::text() const
{
    return m_text->toPlainText();
}
