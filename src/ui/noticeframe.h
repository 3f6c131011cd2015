#pragma once

#include <QGroupBox>

class Notices;
class QLabel;
class QPushButton;

// The main window's Notice frame: renders the Notices model (caption "Notice",
// the text and "&OK") and turns its busy flag into the application's wait
// pointer. It floats over the lower middle of its parent, at the model's size
// (grown when the text needs more room), and keeps its place when the parent
// is resized. UI thread only.
class NoticeFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit NoticeFrame(Notices& notices, QWidget* parent = nullptr);
    ~NoticeFrame() override;

    QLabel* textLabel() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }
    // True while this frame holds an override cursor of the application.
    bool showsBusyPointer() const { return m_busyPointer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void place();
    void paintNow();
    void setBusyPointer(bool busy);

    Notices& m_notices;
    QLabel* m_text;
    QPushButton* m_ok;
    bool m_busyPointer = false;
};
