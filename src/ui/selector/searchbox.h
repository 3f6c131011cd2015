#pragma once

#include <QLineEdit>

#include <functional>

class Selector;

// The Selector's search box. Every change of its text goes to the Selector,
// which narrows or scrolls the found list; Enter queues (Shift+Enter at the
// top of the Program); Esc is ignored. Its whole text is selected whenever it
// gets the focus, and a character typed over a selection first searches what
// remains without the selection, then replaces the whole text.
class SearchBox : public QLineEdit {
    Q_OBJECT
public:
    // `selector` must outlive the box.
    explicit SearchBox(Selector& selector, QWidget* parent = nullptr);

    // Gives the box the focus with its whole text selected.
    void focusAndSelectAll();
    // While `keeper` returns true, the Selector's requests for the focus
    // leave the keyboard where it is (a list being typed ahead in keeps it).
    void setFocusKeeper(std::function<bool()> keeper) { m_focusKeeper = std::move(keeper); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Selector& m_selector;
    bool m_replacing = false;
    std::function<bool()> m_focusKeeper;
};
