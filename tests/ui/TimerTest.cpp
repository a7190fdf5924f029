// Timers: the countdown's words, the gauge's share of its duration and its speed-up, the end
// reported once, a duration of 0, and the scaled game clock across a change of time scale.
#include <gtest/gtest.h>

#include "effects/FxFixture.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/AreaTimerDisplay.h"
#include "ui/TextTimer.h"

namespace {

class TimerTest : public FxFixture {
protected:
    AreaTimerDisplay* gauge = nullptr;
    Image* fill = nullptr;
    TextTimer* countdown = nullptr;
    Label* label = nullptr;
    int gaugeEnds = 0;
    int countdownEnds = 0;
    Event::Subscription gaugeEnd;
    Event::Subscription countdownEnd;

    void SetUp() override {
        FxFixture::SetUp();
        Scene([this](Engine& e) {
            GameObject& g = e.CreateObject("AreaTimer");
            fill = &g.AddComponent<Image>();
            gauge = &g.AddComponent<AreaTimerDisplay>(fill, 10.0f);
            gaugeEnd = gauge->OnTimerEnd.Subscribe([this] { ++gaugeEnds; });
            GameObject& t = e.CreateObject("TextTimer");
            label = &t.AddComponent<Label>();
            label->SetText("idle");
            countdown = &t.AddComponent<TextTimer>(label);
            countdownEnd = countdown->onEndTimer.Subscribe([this] { ++countdownEnds; });
        });
    }
};

TEST_F(TimerTest, TheCountdownShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        float left;
        const char* text;
    };
    const Case cases[] = {{125.7f, "2:05"}, {59.99f, "0:59"}, {3600, "60:00"}, {0, "0:00"},
                          {61, "1:01"},     {9.5f, "0:09"},   {-0.01f, "0:00"}};
    for (const Case& c : cases) {
        char text[32];
        EXPECT_EQ(TextTimer::Format(c.left, text), c.text) << c.left;
    }
}

TEST_F(TimerTest, TheCountdownCountsDownAndClearsItsLabelAtTheEndOnce) {
    countdown->ShowTimer(2);
    EXPECT_EQ(label->Text(), "0:02");
    Seconds(0.5);
    EXPECT_EQ(label->Text(), "0:01");
    Seconds(1.6);
    EXPECT_EQ(label->Text(), "");
    EXPECT_EQ(countdownEnds, 1);
    countdown->EndTimer();  // already over: nothing more to report
    EXPECT_EQ(countdownEnds, 1);
}

TEST_F(TimerTest, TheGaugeFillsItsShareAndJumpsAheadWhenSpedUp) {
    gauge->DisplayTimer();
    Seconds(2.5);
    EXPECT_NEAR(fill->fillAmount, 0.25f, 0.002f);
    gauge->FasterTime(5);
    Frames(1);
    EXPECT_NEAR(fill->fillAmount, 0.75f + engine->FixedStep() / 10, 0.002f);
    Seconds(2.6);
    EXPECT_EQ(gaugeEnds, 1);
    EXPECT_FALSE(gauge->GetGameObject().ActiveSelf());
}

TEST_F(TimerTest, EndingTheGaugeEarlyReportsOnceAndHidesIt) {
    gauge->DisplayTimer();
    Seconds(1);
    gauge->EndTimer();
    gauge->EndTimer();
    EXPECT_EQ(gaugeEnds, 1);
    EXPECT_FALSE(gauge->GetGameObject().ActiveSelf());
}

// Mend: a duration of 0, also with the clock stopped, is done at once and never NaN.
TEST_F(TimerTest, ADurationOfZeroWithTheClockStoppedEndsAtOnce) {
    engine->SetTimeScale(0);
    gauge->SetDuration(0);
    gauge->DisplayTimer();
    countdown->ShowTimer(0);
    Frames(2);
    EXPECT_EQ(gaugeEnds, 1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    EXPECT_EQ(countdownEnds, 1);
    EXPECT_EQ(label->Text(), "");
}

// Mend: the timers follow the accumulated scaled clock, so a change of time scale changes the
// pace from then on and does not jump.
TEST_F(TimerTest, AChangeOfTimeScaleChangesThePaceWithoutAJump) {
    gauge->DisplayTimer();
    countdown->ShowTimer(100);
    Seconds(2);
    const float before = fill->fillAmount;
    engine->SetTimeScale(2);
    Frames(1);
    EXPECT_NEAR(fill->fillAmount - before, 2 * engine->FixedStep() / 10, 1e-4);
    EXPECT_NEAR(countdown->CurrentTime(), 100 - 2 - 2 * engine->FixedStep(), 1e-3);
    engine->SetTimeScale(0);
    Seconds(1);
    EXPECT_NEAR(countdown->CurrentTime(), 100 - 2 - 2 * engine->FixedStep(), 1e-3);
}

}  // namespace
