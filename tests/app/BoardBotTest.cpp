// The board bot: what a swipe does to a board by the board's rules, which swipe the bot
// picks on a few boards, and its tap on the SHAKE button of a frozen board.
#include "app/BoardBot.h"

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "core/PlaySettings.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapPattern.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

namespace {

using Direction = QaActions::SwipeDirection;
// A free cell, cut to one letter so that the boards below read as tables. It is not the same as 0:
// a 0 is a block on the board, a completed one that slides but never merges.
constexpr int32_t F = BoardBot::FREE;

// Puts a board on one line, so that a failed comparison prints both boards whole: the row {11, F,
// 0, 43} reads "11 . 0 43 / ".
std::string Show(const BoardBot::Grid& grid) {
    std::string text;
    for (const auto& row : grid) {
        for (const int32_t code : row) text += (code == F ? std::string(".") : std::to_string(code)) + " ";
        text += "/ ";
    }
    return text;
}

// In a block's code the tens are its level and the units its element: 11 and 11 make 21, while 11
// and 12 stay apart. A block of level 4 is completed. Row 0 is the top of the board and cell 0 the
// left end, so Up moves blocks towards row 0.
TEST(BoardBotTest, SwipesFollowTheBoardsRules) {
    struct Case {
        const char* what;
        BoardBot::Grid before;
        Direction direction;
        BoardBot::Grid after;
        int32_t merges;
        // Merges that gave a completed block. They count among the merges too: 33 and 33 give 43
        // with 1 and 1.
        int32_t completions;
    };
    // The first two cases pin the rule of one merge per block: 11 11 11 11 swiped left stops at 21
    // 21 instead of running on to 31, and in 11 11 21 the new 21 leaves the old 21 beside it
    // alone.
    const Case cases[] = {
        {"equal blocks merge pairwise from the edge, each block once",
         {{{11, 11, 11, 11}, {F, F, F, F}, {F, F, F, F}, {F, F, F, F}}}, Direction::Left,
         {{{21, 21, F, F}, {F, F, F, F}, {F, F, F, F}, {F, F, F, F}}}, 2, 0},
        {"a block that took a merge takes no second one in the same swipe",
         {{{11, 11, 21, F}, {F, F, F, F}, {F, F, F, F}, {F, F, F, F}}}, Direction::Left,
         {{{21, 21, F, F}, {F, F, F, F}, {F, F, F, F}, {F, F, F, F}}}, 1, 0},
        {"a block slides over free cells into its merge",
         {{{F, F, F, F}, {F, F, F, F}, {F, F, F, F}, {12, F, F, 12}}}, Direction::Right,
         {{{F, F, F, F}, {F, F, F, F}, {F, F, F, F}, {F, F, F, 22}}}, 1, 0},
        {"different elements do not merge",
         {{{11, F, F, F}, {12, F, F, F}, {F, F, F, F}, {F, F, F, F}}}, Direction::Down,
         {{{F, F, F, F}, {F, F, F, F}, {11, F, F, F}, {12, F, F, F}}}, 0, 0},
        {"two level-3 blocks make a completed block",
         {{{F, 33, F, F}, {F, F, F, F}, {F, 33, F, F}, {F, F, F, F}}}, Direction::Up,
         {{{F, 43, F, F}, {F, F, F, F}, {F, F, F, F}, {F, F, F, F}}}, 1, 1},
        {"completed blocks slide but never merge",
         {{{F, F, 0, 0}, {F, F, F, F}, {F, F, F, F}, {F, 41, 41, F}}}, Direction::Left,
         {{{0, 0, F, F}, {F, F, F, F}, {F, F, F, F}, {41, 41, F, F}}}, 0, 0},
    };
    for (const Case& c : cases) {
        const BoardBot::Outcome outcome = BoardBot::Simulate(c.before, c.direction);
        EXPECT_EQ(Show(outcome.grid), Show(c.after)) << c.what;
        EXPECT_EQ(outcome.merges, c.merges) << c.what;
        EXPECT_EQ(outcome.completions, c.completions) << c.what;
        // A slide alone counts as a change, so this holds for the cases with 0 merges as well.
        EXPECT_TRUE(outcome.changed) << c.what;
    }
}

TEST(BoardBotTest, PicksTheBestSwipe) {
    struct Case {
        const char* what;
        BoardBot::Grid board;
        std::vector<Direction> allowed;  // empty: no swipe changes the board
    };
    // The two cases about locking turn on the cell that the merge frees. In the first, Left leaves
    // the bottom row 31 21 11 with the free cell next to the 11, where another 11 finds a partner;
    // Right leaves the free cell beside 22 and 31. In the second, Left and Up free a cell next to
    // an 11, Right and Down do not.
    const Case cases[] = {
        {"the only merge beats the no-ops and a plain slide",
         {{{F, F, F, F}, {F, F, F, F}, {F, F, F, F}, {11, 11, 12, 13}}}, {Direction::Left}},
        {"a merge to level 3 beats a merge to level 2",
         {{{F, F, F, F}, {21, F, F, F}, {F, F, F, F}, {21, 12, 12, F}}}, {Direction::Up, Direction::Down}},
        {"a merge that completes a block beats two lower merges",
         {{{31, 31, F, F}, {F, F, F, F}, {12, F, F, F}, {12, F, 13, 13}}}, {Direction::Left, Direction::Right}},
        {"on a full board without merges, only a swipe that moves something",
         {{{F, 12, 13, 11}, {12, 13, 11, 12}, {13, 11, 12, 13}, {11, 12, 13, 11}}}, {Direction::Up, Direction::Left}},
        {"a full board without merges leaves no swipe",
         {{{11, 12, 13, 11}, {12, 13, 11, 12}, {13, 11, 12, 13}, {11, 12, 13, 11}}}, {}},
        {"completed blocks in a corner are no merge to chase",
         {{{F, F, F, F}, {F, F, F, F}, {F, F, F, F}, {0, 0, 41, 41}}}, {Direction::Up}},
        {"of two equal merges, the one after which no next block can lock the board",
         {{{13, 22, 32, 11}, {32, 33, 11, 21}, {22, 12, 33, 32}, {31, 11, 11, 11}}}, {Direction::Left}},
        {"of four completions, one after which the board always takes another swipe",
         {{{33, 31, 31, 22}, {22, 31, 22, 11}, {23, 21, 32, 23}, {12, 11, 33, 32}}}, {Direction::Left, Direction::Up}},
        {"a completed block that stays goes to a corner",
         {{{F, 0, F, F}, {F, F, F, F}, {F, F, F, F}, {F, F, F, 11}}}, {Direction::Left, Direction::Right}},
    };
    for (const Case& c : cases) {
        const auto move = BoardBot::ChooseMove(c.board);
        if (c.allowed.empty()) {
            EXPECT_FALSE(move) << c.what;
            continue;
        }
        ASSERT_TRUE(move) << c.what;
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), *move), c.allowed.end())
            << c.what << ": picked " << QaActions::SwipeDirectionName(*move);
        // Checks the table as well: a direction listed by mistake that moves nothing would pass
        // the search above and fail here.
        EXPECT_TRUE(BoardBot::Simulate(c.board, *move).changed) << c.what;
    }
}

// On any board, with or without traps waiting and whatever the elements in use, the bot's
// swipe changes the board, and it has none exactly when no swipe would change it.
TEST(BoardBotTest, NeverChoosesASwipeThatChangesNothing) {
    std::mt19937 random(20261223);
    // Each board is tried under each outlook, which may sway the swipe that is picked but not
    // whether there is one.
    const BoardBot::Outlook outlooks[] = {{}, {0b011, 0}, {0b111, 2}};
    const Direction all[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};
    for (int32_t n = 0; n < 150; ++n) {
        BoardBot::Grid board{};
        const uint32_t freeOdds = 1 + n % 6;  // from nearly full boards to half-free ones
        for (auto& row : board)
            for (int32_t& cell : row) {
                // Draws run from 0 to 11. Those under freeOdds (1 to 6) leave the cell free, 11
                // puts a completed block, and the rest make a block of level 1 to 3 and element 1
                // to 3: further draws of 2 and 0 give 10 * 3 + 1 + 0 = 31.
                const uint32_t draw = random() % 12;
                cell = draw < freeOdds ? F : draw == 11 ? 0 : static_cast<int32_t>(10 * (1 + random() % 3) + 1 + random() % 3);
            }
        // Found by trying the four directions without asking ChooseMove, so that the bot's choice
        // is held against an independent answer.
        const bool canChange = std::any_of(std::begin(all), std::end(all),
                                           [&](Direction d) { return BoardBot::Simulate(board, d).changed; });
        for (const BoardBot::Outlook& outlook : outlooks) {
            const auto move = BoardBot::ChooseMove(board, outlook);
            ASSERT_EQ(move.has_value(), canChange) << Show(board);
            if (move) {
                EXPECT_TRUE(BoardBot::Simulate(board, *move).changed) << Show(board);
            }
        }
    }
}

TEST(BoardBotTest, ReadsTheDumpsBoard) {
    // null is a free cell and 0 a completed block; a reader that took them for the same would lose
    // the block in the top row.
    const auto board = nlohmann::ordered_json::parse("[[11,null,0,43],[null,null,null,null],[22,null,null,null],[null,null,null,13]]");
    const BoardBot::Grid grid = BoardBot::ReadBoard(board);
    EXPECT_EQ(Show(grid), Show({{{11, F, 0, 43}, {F, F, F, F}, {22, F, F, F}, {F, F, F, 13}}}));
}

using BoardBotPlayTest = BoardFixture;

TEST_F(BoardBotPlayTest, TapsShakeOnAFrozenBoardWhenTheRescueIsOffered) {
    // Sixteen blocks fill the board and no two neighbours are equal, along the rows or down the
    // columns, so no swipe can slide or merge anything.
    const char* frozen = "Water1 Fire2 Water1 Fire2 / Fire2 Water1 Fire2 Water1 / "
                         "Water2 Fire1 Water2 Fire1 / Fire1 Water2 Fire1 Water2";
    struct Case {
        bool setting;
        int32_t rescues;  // the bot's taps, and the board's count
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.setting ? "rescue on" : "rescue off");
        PlaySettings::Current.rescue = c.setting;
        Lay(frozen);
        const int32_t before = Board().rescueCount;
        BoardBot bot;
        bot.Play(*engine, 3);  // one look: the tap, or nothing on a board no swipe changes
        EXPECT_EQ(bot.Rescues(), c.rescues);
        EXPECT_EQ(bot.Swipes(), 0);
        EXPECT_EQ(Board().rescueCount - before, c.rescues);
        // The tap takes away half of the sixteen blocks; without the offer the board stays full.
        EXPECT_EQ(Board().blocks.size(), c.setting ? 8u : 16u);
        Seconds(1);
    }
}

// With the aim on, the bot's first tap points the coming completed block at a trap: one of the
// element of its most advanced pair with matched repairs on, else the trap the lane would take
// anyway (the first laid, with no slime nearer another); with the aim off it only swipes.
TEST_F(BoardBotPlayTest, AimsTheComingBlockAtATrapOfItsElement) {
    struct Case {
        const char* what;
        bool aim, match;
        int aimed;  // index of the trap laid that is aimed at, -1 for none
    };
    const Case cases[] = {
        {"aim and match on", true, true, 1},
        {"match off", true, false, 0},
        {"aim off", false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaySettings::Current.aim = c.aim;
        PlaySettings::Current.match = c.match;
        // Leaves only this case's two traps in the hub, so that the indices 0 and 1 in the table
        // mean the Water and the Fire trap.
        TrapTileHub::Instance->ClearTrapTile();
        TrapPattern pattern;
        // The traps stand in the last row, columns 0 and 2. The elements are indexed by row * 5 +
        // column, which gives 4 * 5 + 0 = 20 and 4 * 5 + 2 = 22 below.
        ASSERT_TRUE(TrapPatternTable::ParseRows({".....", ".....", ".....", ".....", "X.X.."}, pattern));
        TrapSpawner::Elements elements{};
        elements[20] = BlockType::Water;
        elements[22] = BlockType::Fire;
        engine->FindComponent<TrapSpawner>()->SpawnTrapByPattern(pattern, &elements);
        std::vector<Vec3i> laid;
        for (const TileDict& entry : TrapTileHub::Instance->tileDatas) laid.push_back(entry.position);
        // The two Fire3 are the most advanced pair, hence the Fire trap when matching is on. The
        // Water1 between them keeps them from merging at once, so the completed block is still to
        // come when the bot looks.
        Lay("Fire3 Water1 Fire3 . / Water2 . . .");
        Frames(1);
        BoardBot bot;
        bot.Play(*engine, 3);
        const auto& aims = engine->FindComponent<FlexibleTrapFixer>()->Aims();
        if (c.aimed < 0) {
            EXPECT_TRUE(aims.empty());
            EXPECT_EQ(bot.AimTaps(), 0);
            EXPECT_EQ(bot.Swipes(), 1);
        } else {
            EXPECT_EQ(aims, (std::vector<Vec3i>{laid[static_cast<std::size_t>(c.aimed)]}));
            EXPECT_EQ(bot.AimTaps(), 1);
            EXPECT_EQ(bot.Swipes(), 0);
        }
        // Aims left here could still be there in the next case, and the last case expects none.
        engine->FindComponent<FlexibleTrapFixer>()->ClearAims();
    }
}

}  // namespace
