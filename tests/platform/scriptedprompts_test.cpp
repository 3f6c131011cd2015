/*
 * Exercises ScriptedPrompts, which answers dialog boxes from a queue and keeps a record of what
 * was shown. A test queues its answers, calls the prompt methods as a program would, then reads
 * back texts, kinds and counts. A question that finds the queue empty takes its default button,
 * and an answer queued for another kind of box is reported as a test failure.
 */
#include "support/scriptedprompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompts::Kind;

TEST(ScriptedPrompts, AnswersInTheOrderQueuedAndRecordsEveryBox)
{
    ScriptedPrompts prompts;
    prompts.answerNo();
    prompts.answerCancel();
    prompts.answerChoice(1);
    prompts.answerYes();

    // A message takes nothing from the queue, so the No queued first is still there for the exit
    // question.
    prompts.message("Backup done");
    EXPECT_FALSE(prompts.askYesNo("Are you sure you want to exit?"));
    EXPECT_FALSE(prompts.askOkCancel("Delete the log?"));
    EXPECT_EQ(prompts.choose({"Autoplay?", {"Yes", "No", "Cancel"}, 0}), 1);
    EXPECT_TRUE(prompts.askYesNo("Again?", Prompts::Default::Second));

    EXPECT_EQ(prompts.texts(),
              QStringList({"Backup done", "Are you sure you want to exit?", "Delete the log?", "Autoplay?", "Again?"}));
    const auto& shown = prompts.shown();
    EXPECT_EQ(shown[0].kind, Kind::Message);
    EXPECT_EQ(shown[1].kind, Kind::YesNo);
    EXPECT_EQ(shown[2].kind, Kind::OkCancel);
    EXPECT_EQ(shown[3].kind, Kind::Choice);
    EXPECT_EQ(shown[3].captions, QStringList({"Yes", "No", "Cancel"}));
    EXPECT_EQ(shown[4].defaultButton, Prompts::Default::Second);
    EXPECT_EQ(prompts.defaultsUsed(), 0);
    EXPECT_EQ(prompts.pendingAnswers(), 0);
}

TEST(ScriptedPrompts, UnscriptedQuestionsTakeTheDefaultAndAreCounted)
{
    ScriptedPrompts prompts;
    EXPECT_TRUE(prompts.askYesNo("first default"));
    EXPECT_FALSE(prompts.askYesNo("second default", Prompts::Default::Second));
    EXPECT_TRUE(prompts.askOkCancel("ok default"));
    // The default in the request counts from 0, the returned choice from 1: default 2 is the third
    // caption, so 3 comes back.
    EXPECT_EQ(prompts.choose({"choose", {"1", "2", "3", "4"}, 2}), 3);
    prompts.message("a message needs no answer");
    EXPECT_EQ(prompts.defaultsUsed(), 4);
    EXPECT_TRUE(prompts.last().kind == Kind::Message && !prompts.last().usedDefault);
    EXPECT_TRUE(prompts.shown()[0].usedDefault);
}

TEST(ScriptedPrompts, AnAnswerForAnotherKindOfBoxIsATestFailure)
{
    ScriptedPrompts prompts;
    prompts.answerOk();
    // The macro wants exactly one failure, with this text in it. The call therefore has to return
    // true, its default, or the inner EXPECT_TRUE would add a second one. The mismatched answer is
    // used up as well, which leaves none pending.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(prompts.askYesNo("Yes or no?")), "next answer is for a OK/Cancel box");
    EXPECT_EQ(prompts.defaultsUsed(), 1);
    EXPECT_EQ(prompts.pendingAnswers(), 0);
}

TEST(ScriptedPrompts, TheHookRunsWhileTheBoxIsShown)
{
    ScriptedPrompts prompts;
    QStringList seen;
    prompts.setWhileShown([&](const ScriptedPrompts::Shown& shown) { seen.append(shown.text); });
    prompts.answerYes();
    prompts.askYesNo("q");
    prompts.message("m");
    EXPECT_EQ(seen, QStringList({"q", "m"}));
}

} // namespace
