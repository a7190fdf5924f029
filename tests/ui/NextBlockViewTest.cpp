// The "NEXT" tile beside the board: hidden on the classic board, showing the element of the
// block that comes next while the preview is on, and following it as blocks come.
#include "ui/NextBlockView.h"

#include <gtest/gtest.h>

#include "board/MergeBoard.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/GameFixture.h"

namespace {

using NextBlockViewTest = GameFixture;

TEST_F(NextBlockViewTest, TheTileShowsTheNextElementWhileThePreviewIsOn) {
    StartScene();
    const auto* view = engine->FindComponent<NextBlockView>(true);
    GameObject* panel = engine->FindObject("NextBlock");
    ASSERT_TRUE(view && panel);
    Frames(1);
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_EQ(view->Shown(), BlockType::None);
    PlaySettings::Current.preview = true;
    MergeBoard& board = *MergeBoard::Instance;
    board.PrepareNextElement();
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        EXPECT_TRUE(panel->ActiveInHierarchy());
        EXPECT_EQ(view->Shown(), board.NextElement());
        board.ClearBoard();
        board.Spawn();
    }
    PlaySettings::Current.preview = false;
    board.PrepareNextElement();
    Frames(1);
    EXPECT_FALSE(panel->ActiveInHierarchy());
}

// A new element pops the tile, unless the player asked for reduced motion.
TEST_F(NextBlockViewTest, TheTilePopsAtANewElementUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        StartScene();
        engine->GetPresentation().reduceMotion = reduced;
        GameObject* tile = engine->FindObject("NextTile");
        ASSERT_NE(tile, nullptr);
        PlaySettings::Current.preview = true;
        MergeBoard::Instance->PrepareNextElement();
        Frames(2);
        EXPECT_EQ(tile->transform.localScale.x > 1.0f, !reduced);
        PlaySettings::Current.preview = false;
        engine.reset();
    }
}

}  // namespace
