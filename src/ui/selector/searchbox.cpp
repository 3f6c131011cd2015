#include "ui/selector/searchbox.h"

#include "selector/selector.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

SearchBox::SearchBox(Selector& selector, QWidget* parent)
    : QLineEdit(parent)
    , m_selector(selector)
{
    setObjectName(QStringLiteral("searchBox"));
    setAccessibleName(QStringLiteral("Search"));
    setClearButtonEnabled(false);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_selector.setSearchText(text); });
    connect(&m_selector, &Selector::searchTextChanged, this, [this](const QString& text) {
        if (this->text() != text)
            setText(text);
    });
    connect(&m_selector, &Selector::searchFocusRequested, this, [this] {
        if (m_focusKeeper && m_focusKeeper())
            return;
        // While a typed character replaces the text, the filter run for the
        // emptied box asks for the focus too late: selecting the character
        // now would make the next key replace it.
        if (m_replacing)
            setFocus(Qt::OtherFocusReason);
        else
            focusAndSelectAll();
    });
}

void SearchBox::focusAndSelectAll()
{
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void SearchBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A click places the cursor after the focus arrives: select once it has.
    if (event->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, [this] { selectAll(); });
    else
        selectAll();
}

void SearchBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_selector.pressEnter(event->modifiers().testFlag(Qt::ShiftModifier));
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                              key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (!modifierOnly)
        m_selector.otherKey();
    const QString typed = event->text();
    const bool character = !typed.isEmpty() && typed.at(0).isPrint() && key != Qt::Key_Backspace &&
                           !event->modifiers().testFlag(Qt::ControlModifier);
    if (character && hasSelectedText()) {
        QString remaining = text();
        remaining.remove(selectionStart(), selectedText().size());
        // The box shows the typed text before the searches run, so a view
        // refreshed by them sees the new text.
        setText(typed);
        m_replacing = true;
        m_selector.typeOverSelection(remaining, typed);
        m_replacing = false;
        deselect();
        setCursorPosition(static_cast<int>(text().size()));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
