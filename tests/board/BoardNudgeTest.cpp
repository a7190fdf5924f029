// A swipe that changes nothing is still answered on screen: the board nudges in the swipe's
// direction and settles back exactly where it was; on a full, frozen board a "BOARD FULL"
// ribbon shows for a while, and goes at once when a swipe changes the board again.
#include "board/BoardNudge.h"

#include <gtest/gtest.h>

#include "board/BlockSlideControlPad.h"
#include "board/BoardFixture.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace {

class BoardNudgeTest : public BoardFixture {
protected:
    RectTransform& Frame() {
        return *engine->FindComponent<BlockSlideControlPad>()->GetGameObject().GetComponent<RectTransform>();
    }
    BoardNudge& Nudge() { return *engine->FindComponent<BoardNudge>(); }
    void Gesture(Vec2 movement) {
        const Vec2 from = Frame().ScreenRect().Center();
        engine->GetInput().QueuePointer({PointerEvent::Type::Down, from, 1});
        Frames(1);
        engine->GetInput().QueuePointer({PointerEvent::Type::Up, from + movement, 1});
        Frames(1);
    }
};

TEST_F(BoardNudgeTest, ASwipeThatChangesNothingNudgesTheBoardAndItSettlesBack) {
    struct Case {
        const char* what;
        Vec2 movement;
        Vec2 away;  // the side the board leans to
    };
    for (const Case& c : {Case{"left against the wall", {-80, 0}, {-1, 0}},
                          Case{"up against the wall", {0, 80}, {0, 1}}}) {
        SCOPED_TRACE(c.what);
        Lay("Water1 . . . / . . . .");
        Frames(2);
        const Vec2 rest = Frame().anchoredPosition;
        Gesture(c.movement);
        EXPECT_FALSE(Board().waiting);
        EXPECT_EQ(Board().blocks.size(), 1u);
        EXPECT_TRUE(Nudge().Nudging());
        Frames(2);
        const Vec2 leaning = Frame().anchoredPosition - rest;
        EXPECT_GT(leaning.x * c.away.x + leaning.y * c.away.y, 0);
        Seconds(BoardNudge::NUDGE_SECONDS + 0.05);
        EXPECT_FALSE(Nudge().Nudging());
        EXPECT_EQ(Frame().anchoredPosition.x, rest.x);
        EXPECT_EQ(Frame().anchoredPosition.y, rest.y);
        EXPECT_FALSE(Nudge().HintShown());  // room left: no ribbon
    }
}

// Under the player's reduced motion a refused swipe still runs the nudge's time, but the board
// never leaves its place.
TEST_F(BoardNudgeTest, UnderReducedMotionTheBoardStaysStill) {
    engine->GetPresentation().reduceMotion = true;
    Lay("Water1 . . . / . . . .");
    Frames(2);
    const Vec2 rest = Frame().anchoredPosition;
    Gesture({-80, 0});
    EXPECT_TRUE(Nudge().Nudging());
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        EXPECT_EQ(Frame().anchoredPosition.x, rest.x);
        EXPECT_EQ(Frame().anchoredPosition.y, rest.y);
    }
    Seconds(BoardNudge::NUDGE_SECONDS);
    EXPECT_FALSE(Nudge().Nudging());
}

TEST_F(BoardNudgeTest, AFrozenBoardShowsTheRibbonUntilItsTimeOrAChangingSwipe) {
    const char* frozen = "Water1 Fire1 Water1 Fire1 / Fire1 Water1 Fire1 Water1 / "
                         "Water1 Fire1 Water1 Fire1 / Fire1 Water1 Fire1 Water1";
    Lay(frozen);
    Frames(2);
    Gesture({-80, 0});
    EXPECT_TRUE(Nudge().HintShown());
    Seconds(BoardNudge::HINT_SECONDS - 0.3);
    Gesture({80, 0});  // refused again: the ribbon's time starts afresh
    Seconds(0.5);
    EXPECT_TRUE(Nudge().HintShown());
    Seconds(BoardNudge::HINT_SECONDS);
    EXPECT_FALSE(Nudge().HintShown());

    Gesture({0, -80});
    EXPECT_TRUE(Nudge().HintShown());
    Lay("Water1 Water1 . . / . . . .");  // a slot freed and a pair to merge
    Frames(2);
    Gesture({-80, 0});
    EXPECT_TRUE(Board().waiting);
    EXPECT_FALSE(Nudge().HintShown());
}

}  // namespace
