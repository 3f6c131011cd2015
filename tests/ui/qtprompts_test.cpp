// The message boxes and the choice box, answered from the keyboard or by a
// button press while their modal loop runs (offscreen).

#include "ui/choicedialog.h"
#include "ui/qtprompts.h"
#include "ui/widgettestapp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Sends a press and a release of the key straight to whatever has the focus inside the box, or to
// the box itself when nothing has. sendEvent delivers at once, so the box has already reacted when
// this returns and the caller can check the result on its next line. The target is picked once, so
// the release goes to the same widget even if the press moved the focus.
void pressKey(QWidget* box, int key)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// While alive, runs `user` once on the modal box as soon as one is up. Gives
// up (and fails the test) rather than hanging when no box appears.
class WhenBoxShown {
public:
    // Create this before the call that opens the box: that call blocks in its own event loop, and
    // the timer started here fires inside that loop. The connected lambda holds this object's
    // address, so the object has to stay where it was built.
    explicit WhenBoxShown(std::function<void(QWidget*)> user)
        : m_user(std::move(user))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        // A box can already be the active modal widget before it is on screen, so polling goes on
        // until it is visible too.
        if (QWidget* box = QApplication::activeModalWidget(); box && box->isVisible()) {
            // Stopped before the callback runs, because a callback that processes events could
            // otherwise be entered a second time.
            m_timer.stop();
            m_user(box);
        } else if (++m_ticks > 400) {
            // Reached on the 401st poll without a box, about two seconds at 5 ms each.
            m_timer.stop();
            ADD_FAILURE() << "no modal box appeared";
        }
    }

    std::function<void(QWidget*)> m_user;
    QTimer m_timer;
    int m_ticks = 0;
};

// Records the failure and then closes the box, so that the modal loop can end and the test fails
// instead of waiting in it.
void closeUnexpected(QWidget* box)
{
    ADD_FAILURE() << "unexpected box: " << box->metaObject()->className();
    box->close();
}

// For anything other than a QMessageBox the result is a null string, which makes the callers'
// comparison with their real text fail.
QString shownText(QWidget* box)
{
    if (auto* messageBox = qobject_cast<QMessageBox*>(box))
        return messageBox->text();
    return {};
}

class QtPromptsTest : public ::testing::Test {
protected:
    QtPrompts prompts;
};

TEST_F(QtPromptsTest, YesNoAndOkCancelAnswerByKeyboard)
{
    // The question is stored as a function, not as an answer, because the box may open only after
    // the loop has set up the WhenBoxShown for that case.
    struct Case {
        const char* name;
        std::function<bool(QtPrompts&)> ask;
        int key;
        bool expected;
    };
    const QString text = QStringLiteral("Are you sure you want to exit?");
    const Case cases[] = {
        {"Enter takes Yes when Yes is the default",
         [&](QtPrompts& p) { return p.askYesNo(text, Prompts::Default::First); }, Qt::Key_Return, true},
        {"Enter takes No when No is the default",
         [&](QtPrompts& p) { return p.askYesNo(text, Prompts::Default::Second); }, Qt::Key_Return, false},
        {"Escape answers No", [&](QtPrompts& p) { return p.askYesNo(text, Prompts::Default::First); }, Qt::Key_Escape,
         false},
        {"Enter takes OK", [&](QtPrompts& p) { return p.askOkCancel(text); }, Qt::Key_Return, true},
        {"Escape answers Cancel", [&](QtPrompts& p) { return p.askOkCancel(text); }, Qt::Key_Escape, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString title;
        QString seen;
        // A new one for each case, since each answers a single box. Title and text are copied out
        // while the box is up, for the checks after it has closed.
        WhenBoxShown answer([&, key = c.key](QWidget* box) {
            title = box->windowTitle();
            seen = shownText(box);
            pressKey(box, key);
        });
        // Blocks until the key sent by the callback has closed the box, so title and seen are
        // filled by the time they are compared.
        EXPECT_EQ(c.ask(prompts), c.expected);
        EXPECT_EQ(title, QStringLiteral("QuorvaPlayer"));
        EXPECT_EQ(seen, text);
    }
}

TEST_F(QtPromptsTest, MessageShowsItsTextAndClosesWithOk)
{
    QString seen;
    WhenBoxShown answer([&](QWidget* box) {
        seen = shownText(box);
        pressKey(box, Qt::Key_Return);
    });
    prompts.message(QStringLiteral("Backup file is empty"));
    EXPECT_EQ(seen, QStringLiteral("Backup file is empty"));
}

TEST_F(QtPromptsTest, ChoiceBoxAnswersTheButtonPressedAndEnterMeansButtonThree)
{
    const Prompts::Choice four{
        QStringLiteral("Autoplay?"),
        {QStringLiteral("Now"), QStringLiteral("Later"), QStringLiteral("Never"), QStringLiteral("Ask again")},
        0};
    // Buttons count from 1, and choose() is expected to return that same number: clicking "Later"
    // gives 2.
    for (int button = 1; button <= 4; ++button) {
        SCOPED_TRACE(button);
        WhenBoxShown answer([button](QWidget* box) {
            if (auto* dialog = qobject_cast<ChoiceDialog*>(box))
                dialog->button(button)->click();
            else
                closeUnexpected(box);
        });
        EXPECT_EQ(prompts.choose(four), button);
    }

    // Escape does not end the box (a button number is always returned); Enter
    // presses button 3, which has the focus.
    bool focusOnThree = false;
    WhenBoxShown answer([&](QWidget* box) {
        auto* dialog = qobject_cast<ChoiceDialog*>(box);
        if (!dialog) {
            closeUnexpected(box);
            return;
        }
        // Noted before any key is sent, since pressKey aims at the focused widget and Enter can
        // reach button 3 only if the focus is there.
        focusOnThree = dialog->focusWidget() == dialog->button(3);
        pressKey(box, Qt::Key_Escape);
        // The Escape has been fully handled by now, so a box that accepted it would already be
        // hidden here.
        EXPECT_TRUE(box->isVisible());
        pressKey(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompts.choose(four), 3);
    EXPECT_TRUE(focusOnThree);
}

TEST_F(QtPromptsTest, ChoiceBoxShowsOnlyTheButtonsGivenAndMakesTheTallOneTaller)
{
    const Prompts::Choice three{
        QStringLiteral("Which one?"), {QStringLiteral("&One"), QStringLiteral("&Two"), QStringLiteral("T&hree")}, 2};
    // Shown with show() and not through choose(), so no modal loop runs and the widgets can be
    // checked directly.
    ChoiceDialog dialog(three);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("QuorvaPlayer"));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(dialog.button(n)->isVisible());
        EXPECT_EQ(dialog.button(n)->text(), three.captions[n - 1]);
        // Buttons count from 1 and captions from 0, so button 3 has captions[2], "T&hree", and its
        // accessible name is "Three" without the mnemonic mark.
        EXPECT_EQ(dialog.button(n)->accessibleName(), QString(three.captions[n - 1]).remove(u'&'));
    }
    // The fourth button can still be asked for when only three captions are given; it is just not
    // visible.
    EXPECT_FALSE(dialog.button(4)->isVisible());
    EXPECT_TRUE(dialog.button(3)->isDefault());
    // The last field of the choice is 2 here, and button 2 is the one expected to be taller, while
    // button 3 stays the default.
    EXPECT_GT(dialog.button(2)->height(), dialog.button(1)->height());
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Which one?"));
}

} // namespace
