// The board controller: slides and merges in the visiting order of each direction, the wait
// and the spawn after a changing move, completion, spending a block, the board reset, and the
// next block's preview.
#include "board/MergeBoard.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board/BoardFixture.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace {

using MergeBoardTest = BoardFixture;

int Occupied(MergeBoardInformer& grid) {
    int count = 0;
    for (MergeSlot* slot : grid.slots) count += slot->Occupied() ? 1 : 0;
    return count;
}

}  // namespace

TEST_F(MergeBoardTest, ARowAfterASwipe) {
    struct Case {
        const char* before;
        const char* direction;
        const char* after;
        bool changed;  // so the board waits 0.1 s and then spawns one block
    };
    const Case cases[] = {
        {"Water1 Water1 Water1 Water1", "left", "Water2 Water2 . .", true},
        {"Water1 Water1 Water2 .", "left", "Water2 Water2 . .", true},
        {"Water1 . Water1 Fire1", "left", "Water2 Fire1 . .", true},
        {"Water1 Fire1 Water1 Fire1", "left", "Water1 Fire1 Water1 Fire1", false},
        {"Fire1 Water1 . .", "left", "Fire1 Water1 . .", false},
        {"Water1 Water1 Water1 Water1", "right", ". . Water2 Water2", true},
        {". Fire2 . Fire2", "right", ". . . Fire3", true},
        {"Ground1 . . .", "right", ". . . Ground1", true},
        {"Water1 Water1 Fire1 Fire1", "right", ". . Water2 Fire2", true},
        {"Clear Clear . .", "right", ". . Clear Clear", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " swiped " + c.direction);
        Lay(c.before);
        Frames(2);
        const int before = static_cast<int>(Board().blocks.size());
        Swipe(c.direction);
        EXPECT_EQ(Row(0), c.after);
        EXPECT_EQ(Board().waiting, c.changed);
        const int afterMove = Occupied(Grid());
        EXPECT_EQ(static_cast<int>(Board().blocks.size()), afterMove);
        Seconds(0.15);
        EXPECT_FALSE(Board().waiting);
        EXPECT_EQ(static_cast<int>(Board().blocks.size()), afterMove + (c.changed ? 1 : 0));
        EXPECT_EQ(Occupied(Grid()), static_cast<int>(Board().blocks.size()));
        for (MergeBlock* block : Board().blocks) EXPECT_FALSE(block->locked);
        if (!c.changed) {
            EXPECT_EQ(afterMove, before);
        }
    }
}

TEST_F(MergeBoardTest, EveryDirectionMovesTowardItsEdge) {
    struct Case {
        const char* board;
        const char* direction;
        int line;  // the column (up, down) or the row (left, right) that is checked
        const char* after;
    };
    // Lines are visited from the one nearest the edge outward, so the block nearest the edge
    // merges first and the merged block takes no second merge.
    const Case cases[] = {
        {". Water1 . . / . Water1 . . / . Water1 . . / . . . .", "up", 1, "Water2 Water1 . ."},
        {". Water1 . . / . Water1 . . / . Water1 . . / . . . .", "down", 1, ". . Water1 Water2"},
        {". . . . / Fire1 Fire1 Fire1 . / . . . . / . . . .", "left", 1, "Fire2 Fire1 . ."},
        {". . . . / Fire1 Fire1 Fire1 . / . . . . / . . . .", "right", 1, ". . Fire1 Fire2"},
        {". . . Ground1 / . . . . / . . . . / . . . .", "down", 3, ". . . Ground1"},
        {". . . . / . . . . / . . . . / Ground1 . . .", "up", 0, "Ground1 . . ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " swiped " + c.direction);
        Lay(c.board);
        Frames(2);
        Swipe(c.direction);
        const bool vertical = std::string(c.direction) == "up" || std::string(c.direction) == "down";
        EXPECT_EQ(vertical ? Column(c.line) : Row(c.line), c.after);
        Seconds(0.15);
    }
}

TEST_F(MergeBoardTest, ALevelFourMergeCompletesAfterATenthOfASecondAndNeverMergesAgain) {
    Lay("Water3 Water3 . . / Fire1 . . .");
    Frames(2);
    Swipe("left");
    MergeBlock* block = Grid().GetSlot(0, 0)->CurrentBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->MergeType(), MergeType::Water4);
    EXPECT_TRUE(block->Completed());
    EXPECT_TRUE(Board().completedBlocks.empty());

    Seconds(0.05);
    EXPECT_EQ(block->MergeType(), MergeType::Water4);
    Seconds(0.06);
    EXPECT_EQ(block->MergeType(), MergeType::Clear);
    ASSERT_FALSE(Board().completedBlocks.empty());
    EXPECT_EQ(Board().completedBlocks.back(), block);

    // Still slides with the board, but two completed blocks never merge.
    Lay("Clear . Clear .");
    Frames(2);
    Swipe("right");
    EXPECT_EQ(Row(0), ". . Clear Clear");
}

TEST_F(MergeBoardTest, TheWaitAfterAMoveSpawnsOnlyWhileTheBoardIsNotFull) {
    Lay("Water1 Water1 Fire1 Ground1 / Fire1 Ground1 Water1 Fire1 / Ground1 Water1 Fire1 Ground1 / "
        "Water2 Fire2 Ground2 Water3");
    Frames(2);
    Swipe("left");  // one merge leaves 15 blocks; the spawn fills the board again
    EXPECT_EQ(Board().blocks.size(), 15u);
    Seconds(0.15);
    EXPECT_EQ(Board().blocks.size(), 16u);
    Board().Changed();  // a wait on a full board
    EXPECT_TRUE(Board().waiting);
    Seconds(0.15);
    EXPECT_EQ(Board().blocks.size(), 16u);
}

TEST_F(MergeBoardTest, FrozenBoardIsDetected) {
    Lay("Water1 Fire1 Water1 Fire1 / Fire1 Water1 Fire1 Water1 / Water1 Fire1 Water1 Fire1 / "
        "Fire1 Water1 Fire1 Water1");
    EXPECT_TRUE(Board().CheckForGameOver());
    Lay("Water1 Fire1 Water1 Fire1 / Fire1 Water1 Fire1 Water1 / Water1 Fire1 Water1 Fire1 / Fire1 Water1 Fire1 .");
    EXPECT_FALSE(Board().CheckForGameOver());
}

TEST_F(MergeBoardTest, SpendingABlockFreesItsSlotAtOnceAndSpawnsNothing) {
    Lay("Clear Water1 . .");
    Frames(2);
    MergeBlock* spent = Board().completedBlocks.front();
    GameObject& object = spent->GetGameObject();
    Board().UseBlockForFixing(spent, {3, 1, 0});
    EXPECT_FALSE(Grid().GetSlot(0, 0)->Occupied());
    EXPECT_TRUE(Board().completedBlocks.empty());
    EXPECT_EQ(Board().blocks.size(), 1u);
    Seconds(0.45);
    EXPECT_TRUE(object.ActiveSelf()) << "still flying";
    Seconds(0.1);
    EXPECT_FALSE(object.ActiveSelf()) << "back in the pool";
    EXPECT_EQ(Board().blocks.size(), 1u);
    EXPECT_FALSE(Grid().GetSlot(0, 0)->Occupied());
}

TEST_F(MergeBoardTest, ANullBlockIsLoggedAndIgnored) {
    Board().UseBlockForFixing(nullptr, {0, 0, 0});
    Board().ClearBlock(nullptr);
    EXPECT_EQ(log.Count("Block is Null"), 2);
}

TEST_F(MergeBoardTest, GameOverStopsRepairsAndARestartBringsExactlyTwoNewBlocks) {
    Lay("Clear Water1 Fire2 . / Ground3 . . .");
    while (Player::Instance->Health() > 0) Player::Instance->DecreaseHealth(10);
    EXPECT_FALSE(Board().boardCleared);
    GameManager::Instance->RestartGame();
    EXPECT_TRUE(Board().boardCleared);
    EXPECT_EQ(Board().blocks.size(), 2u);
    EXPECT_TRUE(Board().completedBlocks.empty());
    EXPECT_EQ(Occupied(Grid()), 2);
}

// A board reset while blocks slide: the pool may hand the sliding block out again at once,
// and its old slide must not carry it off its new slot.
TEST_F(MergeBoardTest, AResetDuringASlideLeavesTheNewBlocksOnTheirSlots) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        Lay("Water1 . . . / . Fire1 . . / . . Ground1 . / Water2 . . .");
        Frames(2);
        Swipe("right");  // four slides under way for 0.05 s
        Frames(1);
        GameManager::Instance->RestartGame();
        EXPECT_EQ(Board().blocks.size(), 2u);
        Seconds(0.3);  // the swipe's wait still ends, and spawns a third block
        EXPECT_EQ(static_cast<int>(Board().blocks.size()), Occupied(Grid()));
        for (MergeBlock* block : Board().blocks) {
            const Vec2 at = block->GetGameObject().GetComponent<RectTransform>()->ScreenPoint();
            const Vec2 slot = block->CurrentSlot()->ScreenPosition();
            EXPECT_NEAR(at.x, slot.x, 0.01);
            EXPECT_NEAR(at.y, slot.y, 0.01);
        }
    }
}

TEST_F(MergeBoardTest, NewBlocksAreDrawnFromTheElementsInUse) {
    GameManager::Instance->usingBlocks = {BlockType::Water, BlockType::Fire};
    GameManager::Instance->blockCount = 2;
    std::map<MergeType, int> seen;
    const int spawns = 2000;
    for (int i = 0; i < spawns / 2; ++i) {
        GameManager::Instance->RestartGame();  // two spawns each
        for (MergeBlock* block : Board().blocks) ++seen[block->MergeType()];
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.count(MergeType::Ground1), 0u);
    EXPECT_NEAR(seen[MergeType::Water1] / static_cast<double>(spawns), 0.5, 0.05);
    EXPECT_NEAR(seen[MergeType::Fire1] / static_cast<double>(spawns), 0.5, 0.05);
}

// With the preview on, the element shown as next is the one the next block comes with, spawn
// after spawn, through a restart too; turning the preview off forgets it.
TEST_F(MergeBoardTest, WithThePreviewTheNextBlockIsTheOneAnnounced) {
    EXPECT_EQ(Board().NextElement(), BlockType::None);  // the classic board draws nothing ahead
    PlaySettings::Current.preview = true;
    Board().PrepareNextElement();
    std::set<BlockType> seen;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("spawn " + std::to_string(i + 1));
        if (i == 12) GameManager::Instance->RestartGame();
        Board().ClearBoard();
        const BlockType announced = Board().NextElement();
        ASSERT_NE(announced, BlockType::None);
        Board().Spawn();
        ASSERT_EQ(Board().blocks.size(), 1u);
        EXPECT_EQ(Board().blocks.back()->BlockType(), announced);
        EXPECT_EQ(Board().blocks.back()->MergeType(), FirstMergeType(announced));
        seen.insert(announced);
    }
    EXPECT_GE(seen.size(), 2u);  // the elements are still drawn, not fixed
    PlaySettings::Current.preview = false;
    Board().PrepareNextElement();
    EXPECT_EQ(Board().NextElement(), BlockType::None);
}
