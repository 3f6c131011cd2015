#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The "Help" window: a large read-only text that a screen fills with its own
// help, kept above the other windows until "&OK" (or Escape) hides it. A
// dialog that is not modal; the caller keeps one instance and calls showText
// again. UI thread only.
class HelpTextWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpTextWindow(QWidget* parent = nullptr);

    // Replaces the text, scrolls to its top and brings the window up.
    void showText(const QString& text);
    QString text() const;

    QPlainTextEdit* textArea() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }

private:
    QPlainTextEdit* m_text;
    QPushButton* m_ok;
};
