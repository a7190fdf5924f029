// The difficulty curve on the lane: with the play setting on, the heal between waves grows
// with the wave, the slime count grows by the curve's factor past the wave table, patterns
// get extra traps and slimes walk faster from the curve's waves on; with it off the lane is
// the classic one whatever the curve's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/CurveTuning.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/nav/NavAgent.h"
#include "support/GameFixture.h"
#include "traps/TrapTileHub.h"

namespace {

class WaveCurveTest : public GameFixture {
protected:
    // The curve the cases use: every lever moved.
    static CurveTuning Steep() {
        CurveTuning curve;
        curve.healPerWave = 5;
        curve.maxHeal = 50;
        curve.slimeGrowth = 1.5f;
        curve.extraTrapFromWave = 4;
        curve.wavesPerExtraTrap = 2;
        curve.maxExtraTraps = 3;
        curve.speedFromWave = 3;
        curve.speedPerWave = 0.5f;
        curve.maxSpeedFactor = 2.5f;
        return curve;
    }
    // A game whose every pattern is the one of two traps, with the given curve and setting.
    void Start(bool on) {
        assets.gameData.curve = Steep();
        TrapPattern two;
        ASSERT_TRUE(TrapPatternTable::ParseRows({".....", ".X...", ".....", "...X.", "....."}, two));
        assets.trapPatterns.trapPatterns = {two};
        assets.waveTable = WaveTable(2, {{1, 10}, {2, 12}});
        StartScene();
        PlaySettings::Current.curve = on;
    }
    WaveController& Waves() { return *GameManager::Instance->GetWaveController(); }
    void NextWave() {
        GameManager::Instance->GoNextWave();
        Seconds(GameManager::WAVE_DELAY);
    }
};

TEST_F(WaveCurveTest, HealGrowsWithTheWaveUpToItsMost) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "curve on" : "curve off");
        Start(on);
        std::vector<int32_t> heals;
        for (int wave = 1; wave <= 8; ++wave) {
            Player::Instance->DecreaseHealth(Player::Instance->Health() - 10);
            NextWave();
            heals.push_back(Player::Instance->Health() - 10);
        }
        // After waves 1 to 8: 30 + 5 for every wave past the first, at most 50.
        const std::vector<int32_t> expected =
            on ? std::vector<int32_t>{30, 35, 40, 45, 50, 50, 50, 50} : std::vector<int32_t>(8, 30);
        EXPECT_EQ(heals, expected);
        engine.reset();
    }
}

TEST_F(WaveCurveTest, CountsTrapsAndSpeedsFollowTheCurveOnlyWhenItIsOn) {
    struct Wave {
        int32_t count;
        std::size_t traps;
    };
    struct Case {
        bool on;
        std::vector<Wave> waves;  // waves 1 to 8
    };
    const std::vector<Case> cases = {
        // Off: the table, then 10 % more a wave; the pattern's two traps.
        {false, {{10, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 2}, {16, 2}, {17, 2}, {18, 2}}},
        // On: 50 % more a wave past the table; one extra trap from wave 4, one more every
        // two waves, at most three.
        {true, {{10, 2}, {12, 2}, {18, 2}, {27, 3}, {40, 3}, {60, 4}, {90, 4}, {135, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on ? "curve on" : "curve off");
        Start(c.on);
        for (std::size_t i = 0; i < c.waves.size(); ++i) {
            if (i > 0) NextWave();
            SCOPED_TRACE(testing::Message() << "wave " << Waves().Wave());
            EXPECT_EQ(Waves().CurrentSlimeCount(), c.waves[i].count);
            EXPECT_EQ(TrapTileHub::Instance->TrapCount(), c.waves[i].traps);
            // The QA script's wave command starts the same wave the same way.
            EXPECT_EQ(Waves().SlimeCountOfWave(Waves().Wave()), c.waves[i].count);
        }
        engine.reset();
    }
}

TEST_F(WaveCurveTest, SlimesWalkFasterFromTheCurvesWave) {
    struct Case {
        bool on;
        int32_t wave;
        float factor;  // on the slimes' walking range
    };
    // From wave 3: half their speed more a wave, at most two and a half times.
    for (const Case c : {Case{false, 6, 1}, Case{true, 2, 1}, Case{true, 3, 1.5f}, Case{true, 4, 2}, Case{true, 9, 2.5f}}) {
        SCOPED_TRACE(testing::Message() << (c.on ? "curve on" : "curve off") << ", wave " << c.wave);
        Start(c.on);
        Waves().StartWave(c.wave);
        Seconds(3);  // a few slimes out
        const auto& slimes = SlimeSpawner::Instance->slimes;
        ASSERT_FALSE(slimes.empty());
        for (const Slime* slime : slimes) {
            const float speed = slime->Agent()->speed;
            EXPECT_GE(speed, 0.5f * c.factor - 1e-4f);
            EXPECT_LE(speed, 2.0f * c.factor + 1e-4f);
        }
        const auto fastest = std::max_element(slimes.begin(), slimes.end(), [](const Slime* a, const Slime* b) {
            return a->Agent()->speed < b->Agent()->speed;
        });
        if (c.factor > 1) {
            EXPECT_GT((*fastest)->Agent()->speed, 2.0f);  // past the classic range
        }
        engine.reset();
    }
}

}  // namespace
