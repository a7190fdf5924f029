// The HUD's home: in the classic game (and a script) it ends the run as left and loads the
// title; where runs are kept for Continue it keeps the run, hands the way home to the
// application and changes nothing in the game, in play or in a replay of it.
#include "ui/HomeButton.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ReplayRunner.h"
#include "app/StateHash.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "history/RunHistory.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayBackend.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Scenes.h"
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

// Continue plays the session's replay to its end and hands the run over only at the end
// line's hash: a finger's press on the kept home, the session's last input, must change
// nothing in the replay either.
TEST_F(HomeButtonTest, TheSessionEndedByAKeptHomeReplaysToItsEndLinesHash) {
    const std::filesystem::path file = dataDir.Path() / "session.jsonl";
    PlaySettings::Current.keepRun = true;
    std::string endHash;
    int64_t endStep = 0;
    {
        EngineDef def;
        def.dataDirectory = dataDir.Path();
        def.seed = 3;
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        Engine live(def);
        live.LoadMedia();
        live.GetScreen() = {2340, 1080};
        Scenes::RegisterAll(live, assets);
        ReplayRecorder recorder(ReplayRunner::HeaderFor(live, 3, "Game"));
        std::string error;
        ASSERT_TRUE(recorder.Open(file, error)) << error;
        live.SetRecorder(&recorder);
        ASSERT_TRUE(live.LoadSceneNow("Game"));
        bool handedOver = false;
        HomeButton::onKeepRun = [&handedOver] { handedOver = true; };
        for (int i = 0; i < 90; ++i) live.StepFixed();
        const Vec2 at = live.FindObject("HomeButton")->GetComponent<RectTransform>()->ScreenRect().Center();
        live.GetInput().QueuePointer({PointerEvent::Type::Down, at, 1});
        live.StepFixed();
        live.GetInput().QueuePointer({PointerEvent::Type::Up, at, 1});
        live.StepFixed();
        ASSERT_TRUE(handedOver);
        endStep = static_cast<int64_t>(live.GetTime().frameCount);
        endHash = StateHash::Hex(StateHash::Of(live));
        recorder.End(endStep, endHash);
        live.SetRecorder(nullptr);
        HomeButton::onKeepRun = nullptr;
        live.Quit();
    }
    PlaySettings::Current = PlaySettings::Classic();  // the replay's header brings keepRun back
    const ReplayFile replay = ReplayFile::Load(file, SLIMELANE_VERSION);
    EngineDef def;
    def.dataDirectory = dataDir.Path() / "again";
    def.assetDirectory = SLIMELANE_TEST_ASSETS;
    def.seed = replay.header.seed;
    Engine again(def);
    again.LoadMedia();
    again.GetScreen() = replay.header.screen;
    std::ostringstream out;
    ReplayRunner::Prepare(again, replay, "session.jsonl", out);
    EXPECT_TRUE(PlaySettings::Current.keepRun);
    NullBackend noDrawing;
    ReplayBackend player(replay, noDrawing);
    again.SetBackend(&player);
    Scenes::RegisterAll(again, assets);
    ASSERT_TRUE(again.LoadSceneNow("Game"));
    ASSERT_TRUE(ReplayRunner::PlayTo(again, player, replay.LastStep(), out));
    EXPECT_EQ(replay.LastStep(), endStep);
    EXPECT_EQ(StateHash::Hex(StateHash::Of(again)), endHash);
    EXPECT_EQ(again.ActiveScene()->Name(), "Game");
    again.Quit();
}

}  // namespace
