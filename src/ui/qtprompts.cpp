/*
 * Blocks the caller in a modal box and turns the button that closed it into a plain return value.
 * Messages and the two kinds of question share one box builder and add their own buttons; a choice
 * runs its own dialog and returns that dialog's answer.
 */
#include "ui/qtprompts.h"

#include "ui/choicedialog.h"

#include <QMessageBox>
#include <QPushButton>

#include <memory>

QtPrompts::QtPrompts(QWidget* parent)
    : m_parent(parent)
{
}

namespace {

QMessageBox* makeBox(QWidget* parent, const QString& text)
{
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setWindowTitle(QString::fromLatin1(QtPrompts::Title));
    box->setIcon(QMessageBox::NoIcon);
    // Shown literally, so a text holding "<b>" or "&" is not read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setAccessibleName(text);
    return box;
}

} // namespace

void QtPrompts::message(const QString& text, const QString& title)
{
    // The unique_ptr frees the box when the call returns, which is why makeBox turns off
    // delete-on-close.
    std::unique_ptr<QMessageBox> box(makeBox(m_parent, text));
    if (!title.isEmpty())
        box->setWindowTitle(title);
    box->setStandardButtons(QMessageBox::Ok);
    box->exec();
}

bool QtPrompts::askYesNo(const QString& text, Default defaultButton, const QString& title)
{
    std::unique_ptr<QMessageBox> box(makeBox(m_parent, text));
    if (!title.isEmpty())
        box->setWindowTitle(title);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(defaultButton == Default::First ? QMessageBox::Yes : QMessageBox::No);
    // Esc or closing the box counts as No, so true needs an explicit Yes.
    box->setEscapeButton(QMessageBox::No);
    return box->exec() == QMessageBox::Yes;
}

bool QtPrompts::askOkCancel(const QString& text)
{
    std::unique_ptr<QMessageBox> box(makeBox(m_parent, text));
    box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Ok);
    box->setEscapeButton(QMessageBox::Cancel);
    return box->exec() == QMessageBox::Ok;
}

int QtPrompts::choose(const Choice& choice)
{
    ChoiceDialog dialog(choice, m_parent);
    dialog.exec();
    return dialog.answer();
}
