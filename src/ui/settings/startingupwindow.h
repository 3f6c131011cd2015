#pragma once

#include <QWidget>

// The small window that says the player is getting ready, shown while
// start-up reads the settings and checks its parts.
class StartingUpWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartingUpWindow(QWidget* parent = nullptr);
    static QString text() { return QStringLiteral("Getting started for ya!   Hang on ..."); }
};
