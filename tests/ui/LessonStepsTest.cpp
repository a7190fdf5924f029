// The lesson's order on its own: which action of the player ends each step, that a step
// shows for its least time first, and what a tap, a skip and a new start do.
#include <gtest/gtest.h>

#include "ui/LessonSteps.h"

namespace {

constexpr LessonCue ALL_CUES[] = {LessonCue::BoardMoved, LessonCue::Merged, LessonCue::Completed,
                                  LessonCue::Repaired, LessonCue::WaveSkipped};

// A lesson standing at `step` (reached by taps).
LessonSteps At(LessonStep step, float minimumSeconds = 0) {
    LessonSteps steps(minimumSeconds);
    steps.Begin();
    while (steps.Current() != step) steps.Tap();
    return steps;
}

TEST(LessonStepsTest, EachStepEndsOnItsOwnActionOnly) {
    struct Case {
        LessonStep step;
        LessonCue ends;
        const char* name;
    };
    const Case cases[] = {
        {LessonStep::Swipe, LessonCue::BoardMoved, "swipe"},     {LessonStep::Merge, LessonCue::Merged, "merge"},
        {LessonStep::Complete, LessonCue::Completed, "complete"}, {LessonStep::Repair, LessonCue::Repaired, "repair"},
        {LessonStep::Skip, LessonCue::WaveSkipped, "skip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(LessonStepName(c.step), c.name);
        for (LessonCue cue : ALL_CUES) {
            LessonSteps steps = At(c.step);
            steps.Hear(cue);
            const bool ended = steps.Update(1.0f / 60);
            const bool last = c.step == LessonStep::Skip;
            if (cue != c.ends) {
                EXPECT_FALSE(ended);
                EXPECT_EQ(steps.Current(), c.step);
                EXPECT_TRUE(steps.Showing());
            } else if (last) {
                EXPECT_TRUE(ended);
                EXPECT_FALSE(steps.Showing());
            } else {
                EXPECT_FALSE(ended);
                EXPECT_EQ(static_cast<int>(steps.Current()), static_cast<int>(c.step) + 1);
            }
        }
    }
}

TEST(LessonStepsTest, AnActionThatComesAtOnceIsKeptUntilTheStepHasShownItsLeastTime) {
    LessonSteps steps = At(LessonStep::Repair, 1.2f);
    steps.Hear(LessonCue::Repaired);  // the completed block took off the frame after the completion
    steps.Update(0.5f);
    EXPECT_EQ(steps.Current(), LessonStep::Repair);
    steps.Update(0.5f);
    EXPECT_EQ(steps.Current(), LessonStep::Repair);
    steps.Update(0.25f);
    EXPECT_EQ(steps.Current(), LessonStep::Skip);
    // The next step starts its own time and waits for its own action.
    steps.Update(5);
    EXPECT_EQ(steps.Current(), LessonStep::Skip);
}

TEST(LessonStepsTest, TheNextStepsActionThatComesWhileAStepWaitsOutItsTimeIsKeptForIt) {
    LessonSteps steps = At(LessonStep::Complete, 1.2f);
    steps.Hear(LessonCue::Completed);
    steps.Update(0.1f);
    steps.Hear(LessonCue::Repaired);  // the completed block flies off the next frame
    steps.Update(1.2f);
    ASSERT_EQ(steps.Current(), LessonStep::Repair);  // its hint shows ...
    steps.Update(1.0f);
    EXPECT_EQ(steps.Current(), LessonStep::Repair);
    steps.Update(0.3f);
    EXPECT_EQ(steps.Current(), LessonStep::Skip);  // ... for its own time, then moves on by itself
    steps.Update(5);
    EXPECT_EQ(steps.Current(), LessonStep::Skip);  // and nothing is carried further
}

TEST(LessonStepsTest, AnActionOfALaterStepDoesNotCountBeforeItsStepShows) {
    LessonSteps steps(0);
    steps.Begin();
    steps.Hear(LessonCue::Merged);  // the first swipe merged two blocks
    steps.Hear(LessonCue::BoardMoved);
    steps.Update(0.1f);
    ASSERT_EQ(steps.Current(), LessonStep::Merge);
    steps.Update(0.1f);
    EXPECT_EQ(steps.Current(), LessonStep::Merge);
}

TEST(LessonStepsTest, TapsGoThroughEveryStepAtOnceAndTheLastEndsTheLesson) {
    LessonSteps steps(10);
    steps.Begin();
    EXPECT_EQ(steps.Number(), 1);
    for (int expected = 2; expected <= LESSON_STEP_COUNT; ++expected) {
        EXPECT_FALSE(steps.Tap());
        EXPECT_EQ(steps.Number(), expected);
    }
    EXPECT_TRUE(steps.Tap());
    EXPECT_FALSE(steps.Showing());
    EXPECT_FALSE(steps.Tap());  // nothing more to end
}

TEST(LessonStepsTest, SkipHidesItAndBeginStartsAgainFromTheFirstStep) {
    LessonSteps steps = At(LessonStep::Complete);
    steps.Skip();
    EXPECT_FALSE(steps.Showing());
    steps.Hear(LessonCue::Completed);
    EXPECT_FALSE(steps.Update(1));
    steps.Begin();
    EXPECT_TRUE(steps.Showing());
    EXPECT_EQ(steps.Current(), LessonStep::Swipe);
    steps.Update(1);  // the completion heard while hidden is not kept
    EXPECT_EQ(steps.Current(), LessonStep::Swipe);
}

}  // namespace
