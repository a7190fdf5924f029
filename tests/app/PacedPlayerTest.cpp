// The paced player: it never swipes faster than its pace, it does play at about that pace,
// and the same seeds give the same game.
#include "app/PacedPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/StateHash.h"
#include "core/DebugManager.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "support/TempDir.h"

namespace {

// A game scene on an engine of its own with the player's play settings (the simulator's game).
struct SeededGame {
    SeededGame(uint64_t seed, const GameAssets& assets) {
        EngineDef def;
        def.seed = seed;
        def.dataDirectory = dataDir.Path();
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        engine = std::make_unique<Engine>(def);
        engine->LoadMedia();
        engine->GetScreen() = {2340, 1080};
        PlaySettings::Current = PlaySettings::FromPreferences(engine->GetPreferences());
        Scenes::RegisterAll(*engine, assets);
        engine->LoadSceneNow(Scenes::GAME);
        engine->StepFixed();
    }
    ~SeededGame() { PlaySettings::Current = PlaySettings::Classic(); }

    TempDir dataDir;
    std::unique_ptr<Engine> engine;
};

class PacedPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugManager::GodModeOn = false;
        assets = GameAssets::Load(SLIMELANE_TEST_ASSETS);
    }

    LogCapture log;
    GameAssets assets;
};

TEST_F(PacedPlayerTest, SwipesNoFasterThanItsPace) {
    struct Case {
        double pace;
        double error;
        double reaction;
    };
    constexpr double SECONDS = 60;
    for (const Case c : {Case{0.5, 0.2, 0.25}, Case{1, 0, 0.25}, Case{2, 0.2, 0.25}, Case{4, 0.5, 0}}) {
        SCOPED_TRACE(testing::Message() << "pace " << c.pace << ", error " << c.error << ", reaction " << c.reaction);
        SeededGame game(3, assets);
        Engine& engine = *game.engine;
        PacedPlayer player({c.pace, c.error, c.reaction}, 7);
        std::vector<double> acts;  // game time of each swipe or tap
        const long long frames = static_cast<long long>(SECONDS / engine.FixedStep());
        while (static_cast<long long>(engine.GetTime().frameCount) < frames) {
            const double now = engine.GetTime().time;
            if (player.Act(engine)) {
                acts.push_back(now);
                continue;
            }
            engine.StepFixed();
        }
        ASSERT_EQ(static_cast<int32_t>(acts.size()), player.Swipes() + player.Rescues() + player.AimTaps());
        for (std::size_t i = 1; i < acts.size(); ++i)
            ASSERT_GE(acts[i] - acts[i - 1], 1 / c.pace - 1e-6) << "acts " << i - 1 << " and " << i;
        // It does play: most of the minute at its pace (the pauses between waves and the
        // board's settling after each swipe take the rest).
        EXPECT_GE(static_cast<double>(acts.size()), 0.6 * c.pace * SECONDS);
        if (c.error > 0) {
            EXPECT_GT(player.RandomSwipes(), 0);
            EXPECT_LT(player.RandomSwipes(), player.Swipes());
        } else {
            EXPECT_EQ(player.RandomSwipes(), 0);
        }
    }
}

TEST_F(PacedPlayerTest, SameSeedsPlayTheSameGame) {
    struct Result {
        int32_t swipes;
        int32_t randomSwipes;
        uint64_t hash;
    };
    const auto play = [&](uint64_t gameSeed, uint64_t playerSeed) {
        SeededGame game(gameSeed, assets);
        PacedPlayer player({1.5, 0.3, 0.25}, playerSeed);
        player.Play(*game.engine, static_cast<long long>(45 / game.engine->FixedStep()));
        return Result{player.Swipes(), player.RandomSwipes(), StateHash::Of(*game.engine)};
    };
    const Result first = play(5, 11);
    const Result again = play(5, 11);
    EXPECT_GT(first.swipes, 0);
    EXPECT_EQ(again.swipes, first.swipes);
    EXPECT_EQ(again.randomSwipes, first.randomSwipes);
    EXPECT_EQ(again.hash, first.hash);
    // Another player's seed slips elsewhere: another game.
    EXPECT_NE(play(5, 12).hash, first.hash);
}

}  // namespace
