// The run's points in the game scene: what a swipe's merges earn with their combo, what a
// chain of repairs earns, the matched repair's bonus, the best kept in the preferences, and
// that with the setting off nothing is counted.
#include "core/RunScore.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <utility>

#include "app/QaActions.h"
#include "app/QaVerbs.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "platform/Preferences.h"
#include "support/GameFixture.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapTileHub.h"

namespace {

using Cells = std::initializer_list<std::pair<int, MergeType>>;  // slot index (row * 4 + column, row 0 on top)
using Dir = QaActions::SwipeDirection;

class RunScoreTest : public GameFixture {
protected:
    void StartWithPoints() {
        PlaySettings::Current.points = true;
        StartScene();
    }
    RunScore& Score() { return *RunScore::Instance; }
    void Lay(Cells cells) {
        std::array<std::optional<MergeType>, 16> types{};
        for (const auto& [slot, type] : cells) types[static_cast<std::size_t>(slot)] = type;
        MergeBoard::Instance->LayBoard(types);
    }
    void Swipe(Dir direction) { ASSERT_TRUE(QaActions::Swipe(*engine, direction)); }
    void Qa(QaVerbs::Words words) {
        std::ostringstream out;
        ASSERT_EQ(QaVerbs::RunRecorded(*engine, out, words), "");
    }
    void NoTraps() { Qa({"traps", "none"}); }
    void FiveTraps() { Qa({"traps", ".....", ".....", ".....", ".....", "XXXXX"}); }
    int StoredBest() {
        Preferences stored(dataDir / "preferences.json");
        stored.Load();
        return stored.GetInt(RunScore::BEST_KEY, -1);
    }
};

// Merges earn by the level they make (10, 20, 40), a completion 60 more, and a swipe's
// merges are multiplied by their count, up to 4 (game/Points.json).
TEST_F(RunScoreTest, ASwipesMergesEarnByLevelTimesTheirCount) {
    struct Case {
        const char* what;
        Cells cells;
        Dir direction;
        int points;
        int combo;
    };
    using M = MergeType;
    const Case cases[] = {
        {"one merge to level 2", {{0, M::Water1}, {1, M::Water1}}, Dir::Left, 10, 1},
        {"one merge to level 3", {{0, M::Fire2}, {3, M::Fire2}}, Dir::Right, 20, 1},
        {"a completing merge", {{0, M::Ground3}, {4, M::Ground3}}, Dir::Up, 40 + 60, 1},
        {"two merges in a row", {{0, M::Water1}, {1, M::Water1}, {2, M::Fire1}, {3, M::Fire1}}, Dir::Left, 2 * (10 + 10), 2},
        {"four equal blocks make two merges", {{0, M::Water1}, {1, M::Water1}, {2, M::Water1}, {3, M::Water1}},
         Dir::Right, 2 * (10 + 10), 2},
        {"three merges of mixed levels",
         {{0, M::Water2}, {1, M::Water2}, {4, M::Fire2}, {5, M::Fire2}, {8, M::Ground1}, {9, M::Ground1}},
         Dir::Left, 3 * (20 + 20 + 10), 3},
        {"eight merges stop at four times",
         {{0, M::Water1}, {1, M::Water1}, {2, M::Fire1}, {3, M::Fire1}, {4, M::Water1}, {5, M::Water1},
          {6, M::Fire1}, {7, M::Fire1}, {8, M::Water1}, {9, M::Water1}, {10, M::Fire1}, {11, M::Fire1},
          {12, M::Water1}, {13, M::Water1}, {14, M::Fire1}, {15, M::Fire1}},
         Dir::Left, 4 * 8 * 10, 4},
        {"a slide without a merge", {{0, M::Water1}, {5, M::Fire1}}, Dir::Left, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWithPoints();
        NoTraps();  // a completed block stays on the board: only the swipe is counted
        Lay(c.cells);
        Swipe(c.direction);
        EXPECT_EQ(Score().Points(), c.points);
        EXPECT_EQ(Score().Combo(), c.combo);
        int merges = 0;
        for (const RunScore::Gain& gain : Score().Gains()) {
            EXPECT_EQ(gain.kind, RunScore::Gain::Kind::Merge);
            EXPECT_EQ(gain.multiplier, c.combo);
            ++merges;
        }
        if (c.points > 0) {
            EXPECT_GT(merges, 0);
        }
    }
}

// Completed blocks waiting together fly off on successive frames: each repair within 2 s of
// the one before goes one further along the chain and earns 100 times its place in it (up
// to 4); after a pause the chain starts again.
TEST_F(RunScoreTest, RepairsInAChainEarnMoreTheLaterTheyCome) {
    StartWithPoints();
    FiveTraps();
    Lay({{0, MergeType::Clear}, {1, MergeType::Clear}, {2, MergeType::Clear}, {3, MergeType::Clear},
         {4, MergeType::Clear}});
    Frames(10);
    ASSERT_EQ(TrapTileHub::Instance->TrapCount(), 0u);
    EXPECT_EQ(Score().Points(), 100 + 200 + 300 + 400 + 400);
    EXPECT_EQ(Score().RepairChain(), 5);

    Seconds(3);
    FiveTraps();
    const int before = Score().Points();
    Lay({{0, MergeType::Clear}});
    Frames(2);
    EXPECT_EQ(Score().Points(), before + 100);
    EXPECT_EQ(Score().RepairChain(), 1);
}

// The entry point for a repair whose trap matches its block: the table's bonus is added
// before the chain's multiplier, and the gain is placed at the given world point.
TEST_F(RunScoreTest, AMatchedRepairEarnsItsBonus) {
    StartWithPoints();
    Score().AddRepair({1, 2, 0}, true);
    EXPECT_EQ(Score().Points(), 100 + 50);
    Score().AddRepair({3, 4, 0}, false);
    EXPECT_EQ(Score().Points(), 150 + 2 * 100);
    ASSERT_EQ(Score().Gains().size(), 1u);
    EXPECT_TRUE(Score().Gains()[0].world);
    EXPECT_EQ(Score().Gains()[0].where, (Vec3{3, 4, 0}));
    EXPECT_EQ(Score().Gains()[0].multiplier, 2);
}

TEST_F(RunScoreTest, WithTheSettingOffNothingIsCounted) {
    StartScene();
    NoTraps();
    Lay({{0, MergeType::Water1}, {1, MergeType::Water1}, {2, MergeType::Fire3}, {3, MergeType::Fire3}});
    Swipe(Dir::Left);
    Score().AddRepair({0, 0, 0}, true);
    EXPECT_EQ(Score().Points(), 0);
    EXPECT_EQ(Score().Combo(), 0);
    EXPECT_EQ(StoredBest(), -1);
}

// The best is written to the preferences the moment a run passes it, is read by the next
// run, and a run that only reaches it is no new best; a restart starts from nothing.
TEST_F(RunScoreTest, TheBestIsStoredAsSoonAsItIsPassed) {
    StartWithPoints();
    NoTraps();
    Lay({{0, MergeType::Water1}, {1, MergeType::Water1}});
    Swipe(Dir::Left);
    EXPECT_EQ(StoredBest(), 10);
    EXPECT_TRUE(Score().IsNewBest());

    Seconds(0.2);
    Lay({{0, MergeType::Fire2}, {1, MergeType::Fire2}});
    Swipe(Dir::Left);
    EXPECT_EQ(Score().BestPoints(), 30);
    Seconds(RunScore::BEST_WRITE_SECONDS + 0.1);  // a best still rising is written once a second
    EXPECT_EQ(StoredBest(), 30);

    GameManager::Instance->RestartGame();
    Frames(1);
    EXPECT_EQ(Score().Points(), 0);
    EXPECT_EQ(Score().BestPoints(), 30);
    NoTraps();
    Lay({{0, MergeType::Fire2}, {1, MergeType::Fire2}, {4, MergeType::Water1}, {5, MergeType::Water1}});
    Swipe(Dir::Left);
    EXPECT_EQ(Score().Points(), 60);
    Seconds(0.2);
    Lay({{0, MergeType::Fire2}, {1, MergeType::Fire2}});
    Swipe(Dir::Left);
    EXPECT_EQ(Score().Points(), 80);
    EXPECT_TRUE(Score().IsNewBest());
    Player::Instance->DecreaseHealth(Player::Instance->Health());
    EXPECT_EQ(StoredBest(), 80);  // the game over writes what is pending
}

TEST_F(RunScoreTest, ARunThatOnlyEqualsTheBestIsNoNewBest) {
    PlaySettings::Current.points = true;
    {
        Preferences stored(dataDir / "preferences.json");
        stored.SetInt(RunScore::BEST_KEY, 10);
        ASSERT_TRUE(stored.Flush());
    }
    StartScene();
    NoTraps();
    Lay({{0, MergeType::Water1}, {1, MergeType::Water1}});
    Swipe(Dir::Left);
    EXPECT_EQ(Score().Points(), 10);
    EXPECT_EQ(Score().BestPoints(), 10);
    EXPECT_FALSE(Score().IsNewBest());
}

}  // namespace
