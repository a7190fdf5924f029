// Repairs: completed blocks, oldest first, onto traps in laying order, one a frame; the last
// repair skips the wave with the slimes on the lane counted as saved. With the aim on, aimed
// traps come first in tap order; with matched repairs on, a block mending a trap of its own
// element heals, and the fixer tells what the last repair was.
#include "traps/FlexibleTrapFixer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "core/PlaySettings.h"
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
    // Traps of fixed elements: a 'W', 'F' or 'G' cell of the rows is a trap of that element.
    void LayElements(std::vector<std::string> rows) {
        TrapSpawner::Elements elements{};
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const char cell = rows[r][c];
                if (cell == '.') continue;
                elements[r * 5 + c] = cell == 'W' ? BlockType::Water : cell == 'F' ? BlockType::Fire : BlockType::Cliff;
                rows[r][c] = 'X';
            }
        TrapPattern pattern;
        ASSERT_TRUE(TrapPatternTable::ParseRows(rows, pattern));
        Traps().SpawnTrapByPattern(pattern, &elements);
    }
    // One completed block of `element`, made by the board's own merge: two level-3 blocks
    // swiped together on the top row; it joins the completed blocks 0.1 s later.
    void CompleteByMerge(BlockType element) {
        std::array<std::optional<MergeType>, 16> types;
        types[0] = types[1] = static_cast<MergeType>(31 + static_cast<int32_t>(element));
        MergeBoard::Instance->LayBoard(types);
        MergeBoard::Instance->Move({-1, 0}, 1, 1, 0, 1);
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

TEST_F(FlexibleTrapFixerTest, AimedTrapsAreServedFirstInTapOrderThenTheRestInLayingOrder) {
    PlaySettings::Current.aim = true;
    LayTraps({"..X..", ".....", "X...X", ".....", "X...."});
    const std::vector<Vec3i> laid = TrapCells();
    ASSERT_EQ(laid.size(), 4u);
    auto& fixer = *engine->FindComponent<FlexibleTrapFixer>();
    EXPECT_TRUE(fixer.ToggleAim(laid[3]));
    EXPECT_TRUE(fixer.ToggleAim(laid[1]));
    EXPECT_EQ(fixer.Aims(), (std::vector<Vec3i>{laid[3], laid[1]}));
    Complete(3);
    Frames(1);
    EXPECT_EQ(TrapCells(), (std::vector<Vec3i>{laid[0], laid[1], laid[2]}));
    EXPECT_TRUE(fixer.LastRepair().aimed);
    Frames(1);
    EXPECT_EQ(TrapCells(), (std::vector<Vec3i>{laid[0], laid[2]}));
    EXPECT_TRUE(fixer.Aims().empty());  // each served trap dropped its aim
    Frames(1);
    EXPECT_EQ(TrapCells(), (std::vector<Vec3i>{laid[2]}));  // no aim left: the first laid
    EXPECT_FALSE(fixer.LastRepair().aimed);
}

TEST_F(FlexibleTrapFixerTest, AnAimIsTakenBackOrRefusedAsTheLaneStands) {
    LayTraps({".....", ".....", "X...X", ".....", "....."});
    const std::vector<Vec3i> laid = TrapCells();
    auto& fixer = *engine->FindComponent<FlexibleTrapFixer>();
    EXPECT_FALSE(fixer.ToggleAim(laid[0])) << "the setting is off";
    PlaySettings::Current.aim = true;
    EXPECT_FALSE(fixer.ToggleAim(laid[0] + Vec3i{0, 1, 0})) << "no trap in that cell";
    EXPECT_TRUE(fixer.ToggleAim(laid[1]));
    EXPECT_TRUE(fixer.ToggleAim(laid[0]));
    EXPECT_TRUE(fixer.ToggleAim(laid[1]));  // a second tap takes the aim back
    EXPECT_EQ(fixer.Aims(), (std::vector<Vec3i>{laid[0]}));
    Manager().PauseGame();
    EXPECT_FALSE(fixer.ToggleAim(laid[1])) << "outside play";
    Manager().ResumeGame();
    // A trap that goes drops its aim; the end of the wave drops them all.
    Hub().RemoveTile(laid[0], nullptr);
    Frames(1);
    EXPECT_TRUE(fixer.Aims().empty());
    EXPECT_TRUE(fixer.ToggleAim(laid[1]));
    Manager().GoNextWave();
    Frames(1);
    EXPECT_TRUE(fixer.Aims().empty());
}

TEST_F(FlexibleTrapFixerTest, AMatchedRepairHealsAndTheRepairIsToldBeforeItsEvent) {
    struct Case {
        bool match;
        BlockType block;
        bool matched;
    };
    const Case cases[] = {
        {true, BlockType::Water, true},
        {true, BlockType::Fire, false},
        {false, BlockType::Water, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.block)) + (c.match ? ", match on" : ", match off"));
        PlaySettings::Current.match = c.match;
        Hub().ClearTrapTile();
        LayElements({".....", ".....", "..W..", ".....", "....."});
        const Vec3i cell = Hub().tileDatas.front().position;
        ThePlayer().DecreaseHealth(40);
        const int health = ThePlayer().Health();
        auto& fixer = *engine->FindComponent<FlexibleTrapFixer>();
        FlexibleTrapFixer::RepairInfo heard;
        int heardCount = 0;
        {
            const Event::Subscription subscription = fixer.OnRepair.Subscribe([&] {
                heard = fixer.LastRepair();
                ++heardCount;
            });
            CompleteByMerge(c.block);
            Seconds(0.2);
        }
        ASSERT_EQ(heardCount, 1);
        EXPECT_EQ(heard.cell, cell);
        EXPECT_EQ(heard.trap, BlockType::Water);
        EXPECT_EQ(heard.block, c.match ? c.block : BlockType::None);  // the classic block has no element
        EXPECT_EQ(heard.matched, c.matched);
        EXPECT_NEAR(heard.where.x, CellCentre(cell).x, 1e-4);
        EXPECT_NEAR(heard.where.y, CellCentre(cell).y, 1e-4);
        const int heal = c.matched ? assets.gameData.matchedRepairHeal : 0;
        EXPECT_EQ(heard.heal, heal);
        EXPECT_EQ(ThePlayer().Health(), health + heal);
        Seconds(GameManager::WAVE_DELAY + 1);  // the skipped wave's pause, then play again
        ThePlayer().Init(ThePlayer().MaxHealth());
    }
}

}  // namespace
