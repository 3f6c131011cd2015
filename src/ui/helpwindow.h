#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

// The "Quick Help" window: the short guide to dragging and clicking dances,
// with a "Quit" button that closes it. Opened from the Help menu, and shown
// while the main window's "?" button is held down. A dialog that is not
// modal (so screen readers present it as a window of its own); Quit, Escape
// and the close box only hide it, so the caller keeps one instance. UI thread
// only.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    // Horizontal offset from the left edge of the window it opens beside.
    static constexpr int OffsetTwips = 350;

    explicit HelpWindow(QWidget* parent = nullptr);

    // The guide, one entry per paragraph.
    static QStringList paragraphs();
    // The paragraphs as shown: an empty line between them.
    static QString text();

    // Moves this window to OffsetTwips right of `window`'s left edge, level with
    // its top. Twips follow the real dots per inch of `window`'s screen.
    void placeBeside(const QWidget* window);

    QLabel* textLabel() const { return m_text; }
    QPushButton* quitButton() const { return m_quit; }

private:
    QLabel* m_text;
    QPushButton* m_quit;
};
