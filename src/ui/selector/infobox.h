#pragma once

#include <QLabel>

// The text of the Selector's info window, in 12 points (10 for a long text):
// each line's caption, then its value in a column of its own, wherever the
// line's tabs would have put it. text() is the exact info text, which is also
// what a screen reader reads.
class InfoBox : public QLabel {
    Q_OBJECT
public:
    explicit InfoBox(QWidget* parent = nullptr);

    void setInfoText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int margin() const;
    // Where the values start: right of the widest (bold) caption.
    int valueColumn() const;
};
