// The state hash: the same seed and the same play give the same hash after every step, in
// run after run; what a player can see change (the board, the numbers, the lane, the clock,
// the random source) changes it; and its text form.
#include "app/StateHash.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "app/BoardBot.h"
#include "board/MergeBoard.h"
#include "core/DebugManager.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapTileHub.h"
#include "support/TempDir.h"

namespace {

// Takes the hash at the drawing point of every step: after the step's simulation.
class HashingBackend final : public Backend {
public:
    void PollInput(Engine&) override {}
    void Render(Engine& engine) override { hashes.push_back(StateHash::Of(engine)); }
    const char* Name() const override { return "hashing"; }

    std::vector<uint64_t> hashes;
};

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

class StateHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        DebugManager::GodModeOn = false;
        assets = GameAssets::Load(SLIMELANE_TEST_ASSETS);
    }

    // The hash after each of `steps` steps of the board bot's play on a game with `seed`.
    std::vector<uint64_t> Play(uint64_t seed, long long steps) {
        SeededGame game(seed, assets);
        HashingBackend backend;
        backend.hashes.reserve(static_cast<std::size_t>(steps));
        game.engine->SetBackend(&backend);
        BoardBot bot;
        bot.Play(*game.engine, steps);
        game.engine->SetBackend(nullptr);
        return backend.hashes;
    }

    LogCapture log;
    GameAssets assets;
};

TEST_F(StateHashTest, OneSeedAndOnePlayGiveOneHashSequence) {
    constexpr long long STEPS = 3600;  // a minute of play
    const std::vector<uint64_t> first = Play(7, STEPS);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(STEPS));
    for (int run = 2; run <= 3; ++run) {
        const std::vector<uint64_t> again = Play(7, STEPS);
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(again[i], first[i]) << "run " << run << " went another way at step " << i + 1;
    }
    // Every step is a new state (the clock moves), so the hash is no constant.
    EXPECT_EQ(std::set<uint64_t>(first.begin(), first.end()).size(), first.size());
}

// The player's game aims its completed blocks and matches their elements (the bot aims as a
// player does); with those choices made the same way, two runs still step through the same
// hashes.
TEST_F(StateHashTest, AimsAndMatchedRepairsGiveOneHashSequence) {
    constexpr long long STEPS = 9000;  // two and a half minutes of play
    struct Played {
        std::vector<uint64_t> hashes;
        int32_t aimTaps = 0;
        int32_t aimedRepairs = 0;
        int32_t matched = 0;
    };
    const auto play = [&] {
        SeededGame game(11, assets);
        EXPECT_TRUE(PlaySettings::Current.aim && PlaySettings::Current.match && PlaySettings::Current.preview);
        HashingBackend backend;
        backend.hashes.reserve(static_cast<std::size_t>(STEPS));
        game.engine->SetBackend(&backend);
        auto* fixer = game.engine->FindComponent<FlexibleTrapFixer>();
        Played played;
        const Event::Subscription counting = fixer->OnRepair.Subscribe([&] {
            if (fixer->LastRepair().aimed) ++played.aimedRepairs;
        });
        BoardBot bot;
        bot.Play(*game.engine, STEPS);
        game.engine->SetBackend(nullptr);
        played.hashes = backend.hashes;
        played.aimTaps = bot.AimTaps();
        played.matched = fixer->MatchedRepairs();
        return played;
    };
    const Played first = play();
    EXPECT_GT(first.aimTaps, 0);
    EXPECT_GT(first.aimedRepairs, 0);
    EXPECT_GT(first.matched, 0);
    const Played again = play();
    ASSERT_EQ(again.hashes.size(), first.hashes.size());
    for (std::size_t i = 0; i < first.hashes.size(); ++i)
        ASSERT_EQ(again.hashes[i], first.hashes[i]) << "the second run went another way at step " << i + 1;
    EXPECT_EQ(again.matched, first.matched);
}

TEST_F(StateHashTest, ADifferentSeedGivesADifferentHash) {
    const std::vector<uint64_t> one = Play(7, 600);
    const std::vector<uint64_t> other = Play(8, 600);
    ASSERT_EQ(one.size(), other.size());
    for (std::size_t i = 0; i < one.size(); ++i) EXPECT_NE(one[i], other[i]) << "step " << i + 1;
}

TEST_F(StateHashTest, WhatTheGameShowsIsInTheHash) {
    struct Case {
        const char* what;
        std::function<void(Engine&)> change;
    };
    const Case cases[] = {
        {"a step of the clock", [](Engine& e) { e.StepFixed(); }},
        {"damage", [](Engine&) { Player::Instance->DecreaseHealth(10); }},
        {"a saved slime", [](Engine&) { Player::Instance->SlimeCountUpdate(1); }},
        {"a block laid on the board",
         [](Engine&) {
             std::array<std::optional<MergeType>, 16> types{};
             types[5] = MergeType::Fire3;
             MergeBoard::Instance->LayBoard(types);
         }},
        {"a random number drawn", [](Engine& e) { e.GetRandom().Value(); }},
        {"the time scale", [](Engine& e) { e.SetTimeScale(2); }},
        {"a restart", [](Engine&) { GameManager::Instance->RestartGame(); }},
        {"a pause", [](Engine&) { GameManager::Instance->PauseGame(); }},
        {"god mode", [](Engine&) { DebugManager::GodModeOn = true; }},
        {"an aim at a trap",
         [](Engine& e) {
             auto* fixer = e.FindComponent<FlexibleTrapFixer>();
             ASSERT_FALSE(TrapTileHub::Instance->tileDatas.empty());
             ASSERT_TRUE(fixer->ToggleAim(TrapTileHub::Instance->tileDatas.back().position));
         }},
    };
    for (const Case& c : cases) {
        SeededGame game(3, assets);
        for (int i = 0; i < 240; ++i) game.engine->StepFixed();  // the first slimes are out
        const uint64_t before = StateHash::Of(*game.engine);
        EXPECT_EQ(StateHash::Of(*game.engine), before) << c.what << ": asking twice changed it";
        c.change(*game.engine);
        EXPECT_NE(StateHash::Of(*game.engine), before) << c.what;
        DebugManager::GodModeOn = false;
    }
}

TEST(StateHashTextTest, TheHashShowsAsSixteenLowerCaseHexDigits) {
    struct Case {
        uint64_t hash;
        const char* text;
    };
    const Case cases[] = {
        {0, "0000000000000000"},
        {0x0123456789abcdefull, "0123456789abcdef"},
        {~uint64_t{0}, "ffffffffffffffff"},
        {0xa, "000000000000000a"},
    };
    for (const Case& c : cases) EXPECT_EQ(StateHash::Hex(c.hash), c.text);
}

TEST(StateHashTextTest, NumbersHashByTheirBytesNotTheirType) {
    // FNV-1a of eight zero bytes, a fixed value on every machine.
    StateHash zero;
    zero.AddInt(0);
    EXPECT_EQ(zero.Value(), 0xa8c7f832281a39c5ull);
    // Floating-point numbers go in by their bit pattern: 0 and -0 differ, 1.0f is 0x3f800000.
    StateHash positive, negative, one, bits;
    positive.AddDouble(0.0);
    negative.AddDouble(-0.0);
    EXPECT_NE(positive.Value(), negative.Value());
    one.AddFloat(1.0f);
    bits.AddBits(0x3f800000);
    EXPECT_EQ(one.Value(), bits.Value());
}

}  // namespace
