// The board bot's view of the game: at every look of a played game, on a frozen board that
// offers its rescue and in a scene without a board, it holds what the state dump shows in
// the fields the bot decides on (`state`, `rescue`, `waiting`, `board`, `traps`).
#include "app/BoardView.h"

#include <gtest/gtest.h>

#include <set>

#include "app/BoardBot.h"
#include "app/StateDump.h"
#include "board/MergeBoard.h"
#include "core/PlaySettings.h"
#include "support/GameFixture.h"

namespace {

class BoardViewTest : public GameFixture {
protected:
    // Compares the view with the dump; returns the view.
    BoardView Compare() {
        const auto dump = StateDump::Capture(*engine);
        const BoardView view = BoardView::Now();
        EXPECT_EQ(view.playing, dump["state"] == "Playing");
        EXPECT_EQ(view.rescueOffered, dump["rescue"] == true);
        EXPECT_EQ(view.hasBoard, dump["waiting"].is_boolean());
        if (dump["waiting"].is_boolean()) {
            EXPECT_EQ(view.waiting, dump["waiting"].get<bool>());
        }
        EXPECT_EQ(view.grid, BoardBot::ReadBoard(dump["board"]));
        EXPECT_EQ(static_cast<std::size_t>(view.traps), dump["traps"].is_array() ? dump["traps"].size() : 0u)
            << dump["traps"].dump();
        return view;
    }
};

TEST_F(BoardViewTest, EqualsTheDumpAtEveryLookOfAPlayedGame) {
    StartScene();
    PlaySettings::Current.rescue = true;  // the simulator plays with the player's settings
    BoardBot bot;
    std::set<std::pair<bool, bool>> seen;  // (playing, waiting)
    std::set<int32_t> traps;
    const long long frames = 90 * 60;
    while (static_cast<long long>(engine->GetTime().frameCount) < frames) {
        const BoardView view = Compare();
        if (::testing::Test::HasFailure()) return;
        seen.insert({view.playing, view.waiting});
        traps.insert(view.traps);
        if (!bot.Act(*engine)) engine->StepFixed();
    }
    // The look happened in the states the bot tells apart: playing and not, waiting and not,
    // with traps on the lane and a board that filled up.
    EXPECT_TRUE(seen.count({true, false}) && seen.count({true, true}) && seen.count({false, false}));
    EXPECT_GT(*traps.rbegin(), 0);
    EXPECT_GT(bot.Swipes(), 100);
}

TEST_F(BoardViewTest, EqualsTheDumpOnAFrozenBoardAndWithoutABoard) {
    StartScene();
    PlaySettings::Current.rescue = true;
    std::array<std::optional<MergeType>, 16> frozen{};
    const MergeType pattern[] = {MergeType::Water1, MergeType::Fire2};
    for (int32_t i = 0; i < 16; ++i) frozen[i] = pattern[(i + i / 4) % 2];
    MergeBoard::Instance->LayBoard(frozen);
    engine->StepFixed();
    const BoardView offered = Compare();
    EXPECT_TRUE(offered.rescueOffered);
    EXPECT_EQ(offered.grid[0][0], static_cast<int32_t>(MergeType::Water1));

    engine.reset();
    StartScene("Title");
    const BoardView none = Compare();
    EXPECT_FALSE(none.playing);
    EXPECT_FALSE(none.hasBoard);
    EXPECT_FALSE(none.rescueOffered);
    EXPECT_EQ(none.traps, 0);
}

}  // namespace
