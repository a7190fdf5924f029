// The title's start: with no run to continue it loads the game at once; over a run that could
// be continued it asks first, and only going on drops that run (through the application's
// hook) and starts the game. Esc and BACK keep the title as it was.
#include "title/StartButton.h"

#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "support/GameFixture.h"
#include "title/ContinueButton.h"

namespace {

class StartButtonTest : public GameFixture {
protected:
    void TearDown() override {
        ContinueButton::onContinue = nullptr;
        ContinueButton::onAbandon = nullptr;
        GameFixture::TearDown();
    }
    bool Asking() { return engine->FindObject("NewRunPopup")->ActiveSelf(); }
    std::string Scene() { return engine->ActiveScene()->Name(); }
    void Escape() {
        engine->GetInput().QueueKey(Key::Escape, true);
        Frames(1);
        engine->GetInput().QueueKey(Key::Escape, false);
        Frames(1);
    }
};

TEST_F(StartButtonTest, WithNoRunToContinueStartLoadsTheGameAtOnce) {
    StartScene("Title");
    Press("StartButton");
    EXPECT_FALSE(Asking());
    Frames(2);
    EXPECT_EQ(Scene(), "Game");
}

// Mend: Play on the title threw a run that could be continued away without a word.
TEST_F(StartButtonTest, OverARunThatCouldBeContinuedStartAsksAndOnlyGoingOnDropsIt) {
    int abandoned = 0;
    ContinueButton::onContinue = [] {};
    ContinueButton::onAbandon = [&abandoned] { ++abandoned; };
    StartScene("Title");
    for (const char* stay : {"Esc", "NewRunStayButton"}) {
        SCOPED_TRACE(stay);
        Press("StartButton");
        Frames(2);
        EXPECT_TRUE(Asking());
        if (std::string(stay) == "Esc") Escape();
        else Press(stay);
        Frames(2);
        EXPECT_FALSE(Asking());
        EXPECT_EQ(Scene(), "Title");
        EXPECT_EQ(abandoned, 0);
        EXPECT_TRUE(engine->FindObject("ContinueButton")->ActiveSelf());
    }
    Press("StartButton");
    Press("NewRunGoButton");
    EXPECT_EQ(abandoned, 1);
    Frames(2);
    EXPECT_EQ(Scene(), "Game");
    EXPECT_FALSE(static_cast<bool>(ContinueButton::onContinue));  // nothing to continue any more
}

}  // namespace
