/*
 * Builds a frameless splash window, kept above others, with one centred line; text() supplies both
 * the label and the accessible names.
 */
#include "ui/settings/startingupwindow.h"

#include "ui/accessiblename.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

StartingUpWindow::StartingUpWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("startingUp"));
    setWindowTitle(QStringLiteral("QuorvaPlayer"));
    Accessible::name(this, text());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    palette.setColor(QPalette::WindowText, QColor(0xf4, 0xf1, 0xe8));
    setPalette(palette);

    auto* label = new QLabel(text(), this);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    Accessible::name(label, text());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(label);
    // The size must be settled before the move: rect().center() is half of it, and taking that
    // from the middle of the available screen area gives the top left corner that centres the
    // window.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
