/*
 * Decides from the focused widget's type, and for line edits from its text and selection.
 */
#include "ui/textboxarrows.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool textBoxKeepsArrows(const QWidget* focus)
{
    if (!focus)
        return false;
    // A line edit is decided here and skips the type checks below.
    if (const auto* line = qobject_cast<const QLineEdit*>(focus))
        return !line->text().isEmpty() && line->selectedText() != line->text();
    return qobject_cast<const QAbstractSpinBox*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus);
}
