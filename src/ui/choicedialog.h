#pragma once

#include "platform/prompts.h"

#include <QDialog>

class QPushButton;

// The modal choice box: a text and up to four buttons in a row; button 3 is the
// default and has the focus first. It can only be left through a button, so the
// caller always gets a button number (Escape and the title-bar close do nothing).
class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxButtons = 4;
    static constexpr int DefaultButton = 3;

    explicit ChoiceDialog(const Prompts::Choice& choice, QWidget* parent = nullptr);

    // 1-based number of the button pressed; 0 while none was.
    int answer() const { return m_answer; }
    QPushButton* button(int number) const;

    void reject() override;

private:
    QPushButton* m_buttons[MaxButtons] = {};
    int m_answer = 0;
};
