/*
 * Checks textBoxKeepsArrows against a table of focus widgets: a line edit keeps the arrow keys
 * while its caret has somewhere to go, and so does a spin box, while an empty or fully selected
 * line edit, another kind of widget or no focus gives them up.
 */
#include "ui/textboxarrows.h"
#include "ui/widgettestapp.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

TEST(TextBoxArrowsTest, ATextBoxKeepsTheArrowsOnlyWhereTheyMoveTheCaret)
{
    QLineEdit empty;
    QLineEdit typing;
    typing.setText(QStringLiteral("hora"));
    typing.setCursorPosition(2);
    QLineEdit selected;
    selected.setText(QStringLiteral("hora"));
    selected.selectAll();
    QLineEdit partly;
    partly.setText(QStringLiteral("hora"));
    partly.setSelection(0, 2);
    QSpinBox spin;
    QLabel label;

    struct Case {
        const char* name;
        const QWidget* focus;
        bool keeps;
    };
    // The table holds plain pointers to the widgets above, none of which is shown or focused: the
    // answer depends on the pointer passed in.
    const Case cases[] = {
        {"no focus", nullptr, false},
        {"an empty search box", &empty, false},
        {"a search box being typed in", &typing, true},
        {"a search box with its whole text selected", &selected, false},
        {"a search box with part of its text selected", &partly, true},
        {"a spin box", &spin, true},
        {"a list or any other widget", &label, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textBoxKeepsArrows(c.focus), c.keeps);
    }
}

} // namespace
