// The HUD's home: in the classic game (and a script) it ends the run as left and loads the
// title; where runs are kept for Continue it keeps the run, hands the way home to the
// application and changes nothing in the game, in play or in a replay of it.
#include "ui/HomeButton.h"

#include <gtest/gtest.h>

#include <string>

#include "app/StateHash.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "history/RunHistory.h"
#include "platform/Scene.h"
#include "support/GameFixture.h"

namespace {

class HomeButtonTest : public GameFixture {
protected:
    void TearDown() override {
        HomeButton::onKeepRun = nullptr;
        GameFixture::TearDown();
        RunHistory::EnableByDefault(false);
    }
};

// Mend: the HUD's home ended the run on one click, with no way back to it.
TEST_F(HomeButtonTest, WhereRunsAreKeptHomeKeepsTheRunAndLeavesTheGameAsItWas) {
    struct Case {
        const char* what;
        bool keepRun;
        bool hooked;
        bool replaying;
        const char* scene;  // after the click
        int handedOver;
        std::size_t recorded;
    };
    for (const Case& c : {Case{"classic: the run is left", false, false, false, "Title", 0, 1},
                          Case{"kept: the application takes over", true, true, false, "Game", 1, 0},
                          Case{"kept, played again from its replay", true, false, true, "Game", 0, 0}}) {
        SCOPED_TRACE(c.what);
        RunHistory::EnableByDefault();
        engine.reset();
        StartScene();
        PlaySettings::Current.keepRun = c.keepRun;
        int handedOver = 0;
        HomeButton::onKeepRun = c.hooked ? std::function<void()>([&handedOver] { ++handedOver; }) : nullptr;
        engine->SetReplaying(c.replaying);
        Seconds(1);
        const std::size_t runsBefore = RunHistory::Instance->Data().Recent().size();
        const uint64_t before = StateHash::Of(*engine);
        Press("HomeButton");
        if (c.keepRun) EXPECT_EQ(StateHash::Of(*engine), before);
        Frames(2);
        EXPECT_EQ(engine->ActiveScene()->Name(), c.scene);
        EXPECT_EQ(handedOver, c.handedOver);
        EXPECT_EQ(RunHistory::Instance->Data().Recent().size() - runsBefore, c.recorded);
        if (c.recorded) EXPECT_TRUE(RunHistory::Instance->Data().Recent().back().abandoned);
        engine->SetReplaying(false);
    }
}

}  // namespace
