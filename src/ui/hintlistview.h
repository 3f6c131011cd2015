#pragma once

#include <QListView>

// A list that says what belongs in it while it is empty.
class HintListView : public QListView {
    Q_OBJECT
public:
    explicit HintListView(QString hint, QWidget* parent = nullptr);
    const QString& hint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hint;
};
