/*
 * Answers modal questions from a queue the test fills beforehand and records each box with the
 * answer it got. The three question methods describe their box and hand it to take(), which runs
 * the hook, picks the answer and stores the record; messages need no answer and skip the queue.
 * Answers are used strictly in the order they were queued, whatever box they were meant for.
 */
#include "support/scriptedprompts.h"

#include <gtest/gtest.h>

namespace {

const char* kindName(int kind)
{
    // Indexed by AnswerKind, so the order must match that enum.
    static const char* const names[] = {"Yes/No", "OK/Cancel", "choice"};
    return names[kind];
}

} // namespace

void ScriptedPrompts::answerYes()
{
    m_answers.push_back({AnswerKind::YesNo, 1});
}

void ScriptedPrompts::answerNo()
{
    m_answers.push_back({AnswerKind::YesNo, 2});
}

void ScriptedPrompts::answerOk()
{
    m_answers.push_back({AnswerKind::OkCancel, 1});
}

void ScriptedPrompts::answerCancel()
{
    m_answers.push_back({AnswerKind::OkCancel, 2});
}

void ScriptedPrompts::answerChoice(int button)
{
    EXPECT_TRUE(button >= 1 && button <= 4) << "choice box buttons are 1 to 4, not " << button;
    m_answers.push_back({AnswerKind::Choice, button});
}

int ScriptedPrompts::take(AnswerKind kind, Shown& shown, int fallback)
{
    // Runs before the queue is read, so the hook can still queue the answer for this very box. A
    // box opened from within the hook is recorded ahead of this one.
    if (m_whileShown)
        m_whileShown(shown);
    int value = fallback;
    if (m_answers.empty()) {
        shown.usedDefault = true;
        ++m_defaultsUsed;
    } else {
        const Answer answer = m_answers.front();
        // Removed even when the kind is wrong, so one mistake does not block the answers behind
        // it.
        m_answers.pop_front();
        if (answer.kind == kind) {
            value = answer.value;
        } else {
            ADD_FAILURE() << "a " << kindName(static_cast<int>(kind)) << " box was shown but the next answer is for a "
                          << kindName(static_cast<int>(answer.kind)) << " box; text: " << shown.text.toStdString();
            shown.usedDefault = true;
            ++m_defaultsUsed;
        }
    }
    shown.answer = value;
    m_shown.push_back(shown);
    return value;
}

void ScriptedPrompts::message(const QString& text, const QString& title)
{
    Shown shown;
    shown.kind = Kind::Message;
    shown.text = text;
    shown.title = title;
    // A message can only be acknowledged, so it counts as button 1.
    shown.answer = 1;
    if (m_whileShown)
        m_whileShown(shown);
    m_shown.push_back(shown);
}

bool ScriptedPrompts::askYesNo(const QString& text, Default defaultButton, const QString& title)
{
    Shown shown;
    shown.kind = Kind::YesNo;
    shown.text = text;
    shown.title = title;
    shown.defaultButton = defaultButton;
    // With nothing queued, Default::First gives 1 and so true; the other default gives 2 and
    // false.
    return take(AnswerKind::YesNo, shown, defaultButton == Default::First ? 1 : 2) == 1;
}

bool ScriptedPrompts::askOkCancel(const QString& text)
{
    Shown shown;
    shown.kind = Kind::OkCancel;
    shown.text = text;
    return take(AnswerKind::OkCancel, shown, 1) == 1;
}

int ScriptedPrompts::choose(const Choice& choice)
{
    Shown shown;
    shown.kind = Kind::Choice;
    shown.text = choice.text;
    shown.captions = choice.captions;
    const int answer = take(AnswerKind::Choice, shown, 3);
    // The fallback is button 3, so a box with two captions and no queued answer fails here.
    EXPECT_LE(answer, choice.captions.size()) << "button " << answer << " is not on the choice box";
    return answer;
}

QStringList ScriptedPrompts::texts() const
{
    QStringList result;
    for (const Shown& shown : m_shown)
        result.append(shown.text);
    return result;
}

const ScriptedPrompts::Shown& ScriptedPrompts::last() const
{
    // Static, so the reference returned for an empty record stays valid.
    static const Shown none;
    if (m_shown.empty()) {
        ADD_FAILURE() << "no box was shown";
        return none;
    }
    return m_shown.back();
}

void ScriptedPrompts::clear()
{
    // The hook set by setWhileShown() stays in place.
    m_answers.clear();
    m_shown.clear();
    m_defaultsUsed = 0;
}
