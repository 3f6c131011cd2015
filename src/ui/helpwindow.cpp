/*
 * Shows a fixed guide in one word-wrapped, selectable label above a Quit button. The wording comes
 * from paragraphs(), text() joins it, and the constructor hands the result to the label.
 * placeBeside() only moves the window; showing it is left to the caller.
 */
#include "ui/helpwindow.h"

#include "ui/accessiblename.h"
#include "ui/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent)
    , m_text(new QLabel(text(), this))
    , m_quit(new QPushButton(QStringLiteral("Quit"), this))
{
    setObjectName(QStringLiteral("quickHelp"));
    setWindowTitle(QStringLiteral("Quick Help"));
    Accessible::name(this, windowTitle());

    m_text->setObjectName(QStringLiteral("quickHelpText"));
    // Set explicitly so that the label does not guess at rich text, where the blank lines between
    // paragraphs would collapse.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest paragraph on a few lines, at any font size.
    m_text->setMinimumWidth(m_text->fontMetrics().averageCharWidth() * 70);
    Accessible::name(m_text, m_text->text());

    m_quit->setObjectName(QStringLiteral("quickHelpQuit"));
    Accessible::name(m_quit, m_quit->text());
    connect(m_quit, &QPushButton::clicked, this, &QWidget::close);
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // Quit.
    m_quit->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_quit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);
}

QStringList HelpWindow::paragraphs()
{
    return {
        QStringLiteral("Drag a dance name from the SELECTOR to either the PROGRAM or the HOLDER"),
        QStringLiteral("Right click on a dance name in the SELECTOR to edit its database information."),
        QStringLiteral("Left click the little box next to a dance name to put the dance in the PROGRAM queue."),
        QStringLiteral("Right click the little box next to a dance name to view that dance's database information."),
        QStringLiteral("Dances may be dragged back and forth between the PROGRAM and the HOLDER."),
        QStringLiteral("Dances may be unprogrammed by dragging them from the PROGRAM or the HOLDER back to the "
                       "SELECTOR/into the trashcan.  "
                       "Dances may also be removed from the program by right clicking on the dance and hitting "
                       "delete.  "
                       "A block of dances can be removed by right clicking on the first dance, 'shift right "
                       "clicking' on the last dance and hitting delete."),
    };
}

QString HelpWindow::text()
{
    // The separator goes between entries only, so the text neither starts nor ends with an empty
    // line.
    return paragraphs().join(QStringLiteral("\n\n"));
}

void HelpWindow::placeBeside(const QWidget* window)
{
    // `window` must not be null. The frame geometry includes the title bar, and move() places a
    // window by its frame too, so the two tops line up. A twip is 1/1440 inch: 350 of them are
    // about 0.24 inch, or some 23 pixels at 96 dots per inch.
    const QRect frame = window->frameGeometry();
    move(frame.left() + Twips::toPixelsX(OffsetTwips, window), frame.top());
}
