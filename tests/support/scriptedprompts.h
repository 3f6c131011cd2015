#pragma once

#include "platform/prompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Prompts for tests: the test queues the answers, the double records every box
// shown. When a question finds no answer queued, it takes the box's default
// answer (Yes/No: the default button; OK/Cancel: OK; choice box: button 3) and
// counts it in defaultsUsed(), so a test can insist that every question was
// scripted. An answer of the wrong kind (answerOk() for a Yes/No question) is a
// test failure.
class ScriptedPrompts final : public Prompts {
public:
    enum class Kind { Message, YesNo, OkCancel, Choice };

    struct Shown {
        Kind kind = Kind::Message;
        QString text;
        QStringList captions;                   // choice box only
        Default defaultButton = Default::First; // Yes/No only
        QString title;                          // messages and Yes/No; empty: the program's name
        int answer = 0;                         // 1 = Yes/OK/button 1, 2 = No/Cancel, n = button n
        bool usedDefault = false;
    };

    void answerYes();
    void answerNo();
    void answerOk();
    void answerCancel();
    void answerChoice(int button);

    void message(const QString& text, const QString& title = QString()) override;
    bool askYesNo(const QString& text, Default defaultButton = Default::First,
                  const QString& title = QString()) override;
    bool askOkCancel(const QString& text) override;
    int choose(const Choice& choice) override;

    // Every box in the order shown.
    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    const Shown& last() const;
    // Questions answered by their default because nothing was queued.
    int defaultsUsed() const { return m_defaultsUsed; }
    // Answers queued but not yet asked for.
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    void clear();

    // Runs while a box is "on screen", before it is answered: the product lets
    // timers tick during a modal box, and a test can do the same here.
    void setWhileShown(std::function<void(const Shown&)> hook) { m_whileShown = std::move(hook); }

private:
    enum class AnswerKind { YesNo, OkCancel, Choice };
    struct Answer {
        AnswerKind kind;
        int value; // 1 = Yes/OK, 2 = No/Cancel, or the button number
    };

    // The queued answer of `kind`, or `fallback` (recorded as a default).
    int take(AnswerKind kind, Shown& shown, int fallback);

    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
    int m_defaultsUsed = 0;
    std::function<void(const Shown&)> m_whileShown;
};
