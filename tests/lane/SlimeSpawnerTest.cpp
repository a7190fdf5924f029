// Releasing a wave's slimes: 0.6 s apart in scaled time, only while the game is Playing, and
// the end of the wave when the last one leaves.
#include "lane/SlimeSpawner.h"

#include <gtest/gtest.h>

#include "lane/LaneFixture.h"
#include "platform/GameObject.h"

namespace {

class SlimeSpawnerTest : public LaneFixture {
protected:
    void SetUp() override {
        LaneFixture::SetUp();
        DrainSpawns();
    }
};

TEST_F(SlimeSpawnerTest, SlimesComeSixTenthsOfASecondApartInScaledTime) {
    for (float scale : {1.0f, 2.0f}) {
        engine->SetTimeScale(scale);
        const double start = engine->GetTime().time;
        std::vector<double> times;
        Spawner().SpawnSlime(4);
        std::size_t seen = 0;
        for (int i = 0; i < 600 && times.size() < 4; ++i) {
            if (Spawner().slimes.size() > seen) {
                seen = Spawner().slimes.size();
                times.push_back(engine->GetTime().time - start);
            }
            Frames(1);
        }
        ASSERT_EQ(times.size(), 4u) << "time scale " << scale;
        for (std::size_t k = 1; k < times.size(); ++k)
            EXPECT_NEAR(times[k] - times[k - 1], SlimeSpawner::SPAWN_INTERVAL, 1.5 * engine->FixedStep() * scale)
                << "time scale " << scale;
        EmptyLane();
    }
}

TEST_F(SlimeSpawnerTest, NothingIsReleasedOutsidePlayingAndTheDebtStays) {
    Manager().PauseGame();
    Spawner().SpawnSlime(3);
    Seconds(3);
    EXPECT_TRUE(Spawner().slimes.empty());
    EXPECT_EQ(Spawner().SlimesToRelease(), 3);
    Manager().ResumeGame();
    Frames(1);
    EXPECT_EQ(Spawner().slimes.size(), 1u);
}

TEST_F(SlimeSpawnerTest, ACountOfZeroOrLessReleasesNothing) {
    for (int count : {0, -3}) {
        Spawner().SpawnSlime(count);
        Seconds(1);
        EXPECT_TRUE(Spawner().slimes.empty());
        EXPECT_EQ(Spawner().SlimesToRelease(), 0);
    }
}

TEST_F(SlimeSpawnerTest, ClearedSlimesAreNotCountedAndEndNoWave) {
    Send(GoalPosition() + Vec3{-20, 0, 0}, GoalPosition());
    Send(GoalPosition() + Vec3{-20, 0, 0}, GoalPosition());
    Spawner().ClearSlimes();
    EXPECT_EQ(ThePlayer().SlimeCount(), 0);
    EXPECT_TRUE(Waves().IsWaveRunning());
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(PooledSlimesActive(), 0);
}

// Two slimes leaving in the same frame, the last of the list among them: one end of the
// wave, one banner, one next wave.
TEST_F(SlimeSpawnerTest, TwoSlimesLeavingInOneFrameEndTheWaveOnce) {
    Slime& a = Send(GoalPosition() + Vec3{-8, 0, 0}, GoalPosition());
    Slime& b = Send(GoalPosition() + Vec3{-8, 0, 0}, GoalPosition());
    log.Clear();
    a.GoalIn();
    b.GoalIn();
    b.ReleaseObject();  // a late second release of the same slime
    EXPECT_EQ(log.Count("gO NEXT WAVE"), 1);
    EXPECT_EQ(log.Count("gO NEXT WAVE", Log::Level::Trace), 1);  // one a wave: not in a player's log
    EXPECT_EQ(Manager().GameState(), GameState::Pause);
    Seconds(GameManager::WAVE_DELAY * 2);
    EXPECT_EQ(Waves().Wave(), 2);
}

TEST_F(SlimeSpawnerTest, TheLastSlimeLeavingEndsTheWaveOnlyDuringPlay) {
    Slime& a = Send(GoalPosition() + Vec3{-8, 0, 0}, GoalPosition());
    Manager().PauseGame();
    a.DestroySelf();
    Spawner().RemoveSlime(&a);
    EXPECT_EQ(Manager().GameState(), GameState::Pause);
    EXPECT_TRUE(Waves().IsWaveRunning());
}

// A wave that ends because its last slime left before the next was due keeps its debt: the
// slimes it still owes come in the next wave, beside that wave's own.
TEST_F(SlimeSpawnerTest, AWaveEndedByItsLastSlimeLeavingOwesTheRestToTheNext) {
    Spawner().SpawnSlime(3);
    Frames(1);
    ASSERT_EQ(Spawner().slimes.size(), 1u);
    Spawner().slimes.front()->GoalIn();
    EXPECT_EQ(Manager().GameState(), GameState::Pause);
    EXPECT_EQ(Spawner().SlimesToRelease(), 2);
    Seconds(GameManager::WAVE_DELAY);
    EXPECT_EQ(Waves().Wave(), 2);
    EXPECT_EQ(Spawner().SlimesToRelease() + static_cast<int32_t>(Spawner().slimes.size()), 2 + 8);
}

// Mend: the routines of a skipped wave or a finished run went on releasing what they owed
// into every later wave and run, past the wave table and its cap.
TEST_F(SlimeSpawnerTest, ASkippedWaveOrARestartLeavesNothingOwedFromBefore) {
    struct Case {
        const char* what;
        bool restart;
        int32_t wave;       // the wave that follows
        int32_t itsSlimes;  // and all the slimes it releases
    };
    for (const Case& c : {Case{"a skipped wave", false, 2, 8}, Case{"a restart after game over", true, 1, 6}}) {
        SCOPED_TRACE(c.what);
        GameManager::Instance->RestartGame();
        DrainSpawns();
        Spawner().SpawnSlime(20);
        Frames(1);
        ASSERT_EQ(Spawner().slimes.size(), 1u);
        if (c.restart) {
            ThePlayer().DecreaseHealth(1000);
            GameManager::Instance->RestartGame();
        } else {
            Waves().SkipWave();
            Seconds(GameManager::WAVE_DELAY);
        }
        ASSERT_EQ(Waves().Wave(), c.wave);
        EXPECT_EQ(Spawner().SlimesToRelease() + static_cast<int32_t>(Spawner().slimes.size()), c.itsSlimes);
        // Nobody leaves the lane (no traps, the goal switched off), so every release stays
        // on the list long after the wave's own routine is done.
        Hub().ClearTrapTile();
        engine->FindObject("Goal")->GetComponent<Collider2D>()->SetEnabled(false);
        Seconds(30);
        EXPECT_EQ(static_cast<int32_t>(Spawner().slimes.size()), c.itsSlimes);
        EXPECT_EQ(Spawner().SlimesToRelease(), 0);
        engine->FindObject("Goal")->GetComponent<Collider2D>()->SetEnabled(true);
    }
}

}  // namespace
