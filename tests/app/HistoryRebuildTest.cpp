// The runs a replay holds, played through again: the run still under way at the end of a
// session that could be continued comes back as the player would have left it there.
#include "app/HistoryRebuild.h"

#include <gtest/gtest.h>

#include "app/ReplayRunner.h"
#include "app/StateHash.h"
#include "core/DebugManager.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/replay/ReplayRecorder.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace {

TEST(HistoryRebuildTest, TheRunUnderWayAtAReplaysEndComesBackAsLeftThere) {
    PlaySettings::Current = PlaySettings::Classic();
    const GameAssets assets = GameAssets::Load(SLIMELANE_TEST_ASSETS);
    TempDir dir;
    const std::filesystem::path file = dir.Path() / "run-20270105-040000-00000001.jsonl";
    uint64_t endStep = 0;
    {
        EngineDef def;
        def.dataDirectory = dir.Path();
        def.seed = 1;
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        Engine engine(def);
        engine.LoadMedia();
        Scenes::RegisterAll(engine, assets);
        ReplayRecorder recorder(ReplayRunner::HeaderFor(engine, 1, "Game"));
        std::string error;
        ASSERT_TRUE(recorder.Open(file, error)) << error;
        engine.SetRecorder(&recorder);
        ASSERT_TRUE(engine.LoadSceneNow("Game"));
        for (int i = 0; i < 180; ++i) engine.StepFixed();  // three seconds of the first wave
        endStep = engine.GetTime().frameCount;
        recorder.End(static_cast<int64_t>(endStep), StateHash::Hex(StateHash::Of(engine)));
        engine.SetRecorder(nullptr);
        engine.Quit();
    }
    const auto left = HistoryRebuild::LeftRun(file, SLIMELANE_TEST_ASSETS, assets);
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->abandoned);
    EXPECT_EQ(left->wave, 1);
    EXPECT_EQ(left->saved, 0);
    EXPECT_EQ(left->replay, file.filename().string());
    EXPECT_EQ(left->endStep, endStep);
    EXPECT_NEAR(left->playSeconds, 3.0, 0.05);
}

}  // namespace
