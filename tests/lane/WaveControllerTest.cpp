// The sequence of waves within a run: counts, the heal between waves, skipping, restart.
#include "lane/WaveController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "core/Player.h"
#include "lane/SlimeSpawner.h"
#include "support/GameFixture.h"

namespace {

// Waves are ended through the manager here, so the counts depend on neither walking nor traps. The
// spawn routines are not drained as they are in the lane fixture, and a wave's slimes may still be
// owed when the next one starts.
class WaveControllerTest : public GameFixture {
protected:
    void StartWith(WaveTable table) {
        // The table has to be in the assets before the scene starts, because the scene's
        // controller runs wave 1 as part of that start.
        assets.waveTable = std::move(table);
        StartScene();
    }
    WaveController& Waves() { return *GameManager::Instance->GetWaveController(); }
    // Ends the current wave the way the lane does and lets the pause run out.
    void NextWave() {
        GameManager::Instance->GoNextWave();
        Seconds(GameManager::WAVE_DELAY);
    }
    // The current wave is the first entry, so a call for 8 waves moves on seven times and leaves
    // the run on the last one.
    std::vector<int> Counts(int waves) {
        std::vector<int> counts{Waves().CurrentSlimeCount()};
        for (int i = 1; i < waves; ++i) {
            NextWave();
            counts.push_back(Waves().CurrentSlimeCount());
        }
        return counts;
    }
};

TEST_F(WaveControllerTest, CountsFollowTheTableThenGrowUpToTwoHundred) {
    struct Case {
        WaveTable table;
        int waves;
        std::vector<int> counts;
    };
    // Past the table each count is the previous one plus a tenth, cut to a whole number: 20, 22,
    // then 24.2 becomes 24. The cut number is carried on, not the fraction. In the second case 193
    // would grow to 212 and is held at 200.
    const std::vector<Case> cases = {
        {WaveTable(3, {{1, 10}, {2, 15}, {3, 20}}), 8, {10, 15, 20, 22, 24, 26, 28, 30}},
        {WaveTable(1, {{1, 100}}), 9, {100, 110, 121, 133, 146, 160, 176, 193, 200}},
        {WaveTable(0, {{1, 50}}), 2, {50, 55}},     // no table waves: wave 1 still from the first entry
        {WaveTable(1, {{1, 250}}), 3, {250, 200, 200}},  // the cap holds from wave 2 on
    };
    for (const Case& c : cases) {
        StartWith(c.table);
        EXPECT_EQ(Counts(c.waves), c.counts);
        engine.reset();
    }
}

TEST_F(WaveControllerTest, EveryWaveAfterTheFirstHealsThirty) {
    StartScene();
    // The order of the pairs matters: each pass lowers the health from where the last one ended.
    // 85 is healed to 100, not 115, and from there 60 damage gives 40, which heals to 70.
    for (const auto& [before, after] : {std::pair{85, 100}, std::pair{40, 70}}) {
        Player::Instance->DecreaseHealth(Player::Instance->Health() - before);
        NextWave();
        EXPECT_EQ(Player::Instance->Health(), after);
    }
}

TEST_F(WaveControllerTest, EachWaveAsksForItsSlimesAndTheWaveNumberAdvances) {
    StartWith(WaveTable(2, {{1, 10}, {2, 15}}));
    EXPECT_EQ(Waves().Wave(), 1);
    EXPECT_TRUE(Waves().IsWaveRunning());
    EXPECT_EQ(SlimeSpawner::Instance->RequestedSlimes(), 10);
    GameManager::Instance->GoNextWave();
    EXPECT_FALSE(Waves().IsWaveRunning());
    Seconds(GameManager::WAVE_DELAY);
    EXPECT_EQ(Waves().Wave(), 2);
    EXPECT_TRUE(Waves().IsWaveRunning());
    // The request is the new wave's own 15, not 25 with the first wave's 10 added.
    EXPECT_EQ(SlimeSpawner::Instance->RequestedSlimes(), 15);
}

TEST_F(WaveControllerTest, SkippingWorksOnlyDuringAWave) {
    StartScene();
    Waves().SkipWave();
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Pause);
    EXPECT_FALSE(Waves().IsWaveRunning());
    // If this second call counted, the run would be ahead of wave 2 at the check below.
    Waves().SkipWave();  // between two waves: nothing
    Seconds(GameManager::WAVE_DELAY);
    EXPECT_EQ(Waves().Wave(), 2);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
}

TEST_F(WaveControllerTest, RestartBeginsAgainAtWaveOne) {
    StartWith(WaveTable(2, {{1, 10}, {2, 15}}));
    NextWave();
    NextWave();
    ASSERT_EQ(Waves().Wave(), 3);
    // More damage than there is health ends the run, so the restart comes from game over. Wave 3
    // is past the two table entries, which makes the count of 10 below proof of a return to the
    // table's start.
    Player::Instance->DecreaseHealth(1000);
    GameManager::Instance->RestartGame();
    EXPECT_EQ(Waves().Wave(), 1);
    EXPECT_EQ(Waves().CurrentSlimeCount(), 10);
    EXPECT_TRUE(Waves().IsWaveRunning());
}

TEST_F(WaveControllerTest, TheDefaultTableGivesTheseCountsForWavesOneToThirty) {
    StartScene();
    // From wave 5 on each number is the previous one plus a tenth, cut down: 14 gives 15, and 94
    // gives 103.
    const std::vector<int> expected = {6,  8,  10, 12, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28,
                                       30, 33, 36, 39, 42, 46, 50, 55, 60, 66, 72, 79, 86, 94, 103};
    std::vector<int> counts;
    for (int wave = 1; wave <= 30; ++wave) counts.push_back(Waves().SlimeCountOfWave(wave));
    EXPECT_EQ(counts, expected);
    // Counts starts from the current wave, so this also shows that asking for later counts did not
    // move the run from wave 1.
    EXPECT_EQ(Counts(6), std::vector<int>(expected.begin(), expected.begin() + 6));  // and so the waves run
}

TEST_F(WaveControllerTest, TheHealNeverPassesTheMaximumAndWaveOneDoesNotHeal) {
    StartScene();
    int heals = 0;
    const auto counting = Player::Instance->OnHealthRecovered.Subscribe([&heals] { ++heals; });
    Player::Instance->DecreaseHealth(50);
    GameManager::Instance->RestartGame();  // wave 1 again: no heal
    EXPECT_EQ(heals, 0);
    Player::Instance->DecreaseHealth(5);
    NextWave();
    // The restart had refilled the health: 95 plus 30 stops at 100. Had the 50 damage remained,
    // this would be 75. A heal cut short by the maximum still raises the event once.
    EXPECT_EQ(Player::Instance->Health(), 100);
    EXPECT_EQ(heals, 1);
    Player::Instance->DecreaseHealth(80);
    NextWave();
    EXPECT_EQ(Player::Instance->Health(), 50);
}

TEST_F(WaveControllerTest, ASkippedWaveCountsItsSlimesOnTheLaneAsSavedButNotScored) {
    StartScene();
    Seconds(2.5);  // a few of wave 1's slimes are out (some may already be dying)
    // The list is counted right before the skip with no frame between, so no slime can join or
    // leave unnoticed. Slimes still playing their death clip are on it too.
    const auto onLane = static_cast<int>(SlimeSpawner::Instance->slimes.size());
    ASSERT_GT(onLane, 0);
    const int saved = Player::Instance->SlimeCount();
    const int score = Player::Instance->Score();
    Waves().SkipWave();
    EXPECT_EQ(Player::Instance->SlimeCount(), saved + onLane);
    EXPECT_EQ(Player::Instance->Score(), score);
    EXPECT_TRUE(SlimeSpawner::Instance->slimes.empty());
}

}  // namespace
