// Repairs: completed blocks, oldest first, onto traps in laying order, one a frame; the last
// repair skips the wave with the slimes on the lane counted as saved.
#include "traps/FlexibleTrapFixer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "board/MergeBoard.h"
#include "lane/LaneFixture.h"
#include "platform/GameObject.h"

namespace {

class FlexibleTrapFixerTest : public LaneFixture {
protected:
    void SetUp() override {
        LaneFixture::SetUp();
        DrainSpawns();
    }
    // `count` completed blocks on the board's top row and on, oldest first from the left.
    void Complete(int count) {
        std::array<std::optional<MergeType>, 16> types;
        for (int i = 0; i < count; ++i) types[static_cast<std::size_t>(i)] = MergeType::Clear;
        MergeBoard::Instance->LayBoard(types);
    }
    std::vector<Vec3i> TrapCells() {
        std::vector<Vec3i> cells;
        for (const TileDict& entry : Hub().tileDatas) cells.push_back(entry.position);
        return cells;
    }
};

TEST_F(FlexibleTrapFixerTest, OldestBlocksGoToTheFirstLaidTrapsOneAFrame) {
    LayTraps({"..X..", ".....", "X...X", ".....", "....."});
    const std::vector<Vec3i> laid = TrapCells();  // the lower row first, left to right
    ASSERT_EQ(laid.size(), 3u);
    Complete(2);
    const std::vector<MergeBlock*> blocks = MergeBoard::Instance->completedBlocks;
    Frames(1);
    EXPECT_EQ(TrapCells(), (std::vector<Vec3i>{laid[1], laid[2]}));
    ASSERT_EQ(MergeBoard::Instance->completedBlocks.size(), 1u);
    EXPECT_EQ(MergeBoard::Instance->completedBlocks.front(), blocks[1]);  // the oldest went
    Frames(1);
    EXPECT_EQ(TrapCells(), (std::vector<Vec3i>{laid[2]}));
    Seconds(2);  // no block left: the last trap waits, the wave goes on
    EXPECT_EQ(TrapCells(), (std::vector<Vec3i>{laid[2]}));
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
}

TEST_F(FlexibleTrapFixerTest, TheLastRepairSkipsTheWaveAndSavesTheSlimesOnTheLane) {
    LayTraps({".....", ".....", "..X..", ".....", "....."});
    for (int i = 0; i < 3; ++i) Send(GoalPosition() + Vec3{-16, 0, 0}, GoalPosition());
    const int score = ThePlayer().Score();
    Complete(1);
    Frames(1);
    EXPECT_TRUE(Hub().tileDatas.empty());
    EXPECT_EQ(Manager().GameState(), GameState::Playing);  // the skip comes 0.5 s later
    Seconds(FlexibleTrapFixer::FIX_DELAY + 0.05);
    EXPECT_EQ(ThePlayer().SlimeCount(), 3);
    EXPECT_EQ(ThePlayer().Score(), score);
    EXPECT_TRUE(Spawner().slimes.empty());
    EXPECT_EQ(Manager().GameState(), GameState::Pause);
    Seconds(GameManager::WAVE_DELAY);
    EXPECT_EQ(Waves().Wave(), 2);
}

TEST_F(FlexibleTrapFixerTest, NoRepairWithoutTrapsOrOutsidePlay) {
    Complete(2);
    Seconds(1);
    EXPECT_EQ(MergeBoard::Instance->completedBlocks.size(), 2u);  // no trap: they wait
    LayTraps({".....", ".....", "..X..", ".....", "....."});
    Manager().PauseGame();
    Seconds(1);
    EXPECT_EQ(Hub().tileDatas.size(), 1u);
    Manager().ResumeGame();
    Frames(1);
    EXPECT_TRUE(Hub().tileDatas.empty());
}

// The repaired trap's block fades and goes back to its pool even when the run ends first.
TEST_F(FlexibleTrapFixerTest, ARepairStartedBeforeGameOverStillFadesItsTrap) {
    LayTraps({".....", ".....", "..X..", ".....", "X...."});
    TrapBlock* first = Hub().tileDatas.front().trapBlock;
    Complete(1);
    Frames(1);
    ThePlayer().DecreaseHealth(1000);
    ASSERT_EQ(Manager().GameState(), GameState::End);
    Seconds(1);
    EXPECT_FALSE(first->GetGameObject().ActiveSelf());
    EXPECT_EQ(Hub().tileDatas.size(), 1u);  // no new repair after game over
}

}  // namespace
