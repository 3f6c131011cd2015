#pragma once

#include <QWidget>

// The player's status lamp: green while a dance is started (or a delayed
// start is pending), red otherwise. Its accessible description names the colour.
class StatusLamp : public QWidget {
    Q_OBJECT
public:
    explicit StatusLamp(QWidget* parent = nullptr);

    bool green() const { return m_green; }
    void setGreen(bool green);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_green = false;
};
