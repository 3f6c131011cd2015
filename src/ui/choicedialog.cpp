/*
 * Builds the choice box from a Prompts::Choice and turns a click into a 1-based answer. All
 * MaxButtons buttons are created and the surplus ones hidden, so m_buttons has no null entry after
 * construction. A click stores the number before accept() ends the box, so answer() is ready when
 * the caller resumes.
 */
#include "ui/choicedialog.h"

#include "ui/accessiblename.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ChoiceDialog::ChoiceDialog(const Prompts::Choice& choice, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("QuorvaPlayer"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* text = new QLabel(choice.text, this);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setMinimumWidth(360);
    Accessible::name(text, choice.text);

    auto* row = new QHBoxLayout;
    row->addStretch();
    // Captions past the fourth are ignored.
    const int shown = std::min(static_cast<int>(choice.captions.size()), MaxButtons);
    for (int i = 0; i < MaxButtons; ++i) {
        const QString caption = i < shown ? choice.captions[i] : QString();
        auto* button = new QPushButton(caption, this);
        // Otherwise a focused button would become the default and take Enter from button 3.
        button->setAutoDefault(false);
        Accessible::name(button, caption);
        button->setVisible(i < shown);
        const int number = i + 1;
        connect(button, &QPushButton::clicked, this, [this, number] {
            m_answer = number;
            accept();
        });
        row->addWidget(button, 0, Qt::AlignBottom);
        m_buttons[i] = button;
    }
    // tallButton is 1-based; 0 or a number beyond the shown buttons leaves them all alike.
    if (choice.tallButton >= 1 && choice.tallButton <= shown) {
        QPushButton* tall = m_buttons[choice.tallButton - 1];
        tall->setMinimumHeight(tall->sizeHint().height() * 2);
    }
    if (shown >= DefaultButton) {
        QPushButton* def = m_buttons[DefaultButton - 1];
        def->setDefault(true);
        def->setFocus(Qt::OtherFocusReason);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addSpacing(12);
    layout->addLayout(row);
}

QPushButton* ChoiceDialog::button(int number) const
{
    // Hidden buttons are returned too; numbers outside 1 to 4 give null.
    return number >= 1 && number <= MaxButtons ? m_buttons[number - 1] : nullptr;
}

void ChoiceDialog::reject()
{
    // Only a button ends the box: the caller needs a button number.
}
