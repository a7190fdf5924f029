// The player's aim through the real input: a tap on a trap's place on the screen aims at it
// and a second takes the aim back, a drag across the lane or a tap elsewhere aims at nothing;
// the keys move a cursor over the traps and aim with Enter; the rings follow the aims.
#include "traps/TrapAim.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/PlaySettings.h"
#include "lane/LaneFixture.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "traps/FlexibleTrapFixer.h"
#include "ui/AimMarkers.h"

namespace {

class TrapAimTest : public LaneFixture {
protected:
    void SetUp() override {
        LaneFixture::SetUp();
        PlaySettings::Current.aim = true;
        LayTraps({"..X..", ".....", "X...X", ".....", "....."});
        for (const TileDict& entry : Hub().tileDatas) laid.push_back(entry.position);
    }
    FlexibleTrapFixer& Fixer() { return *engine->FindComponent<FlexibleTrapFixer>(); }
    Vec2 ScreenOf(Vec3i cell) { return TrapAim::Instance->ScreenPointOf(cell); }
    // A finger down at one point, a frame, up at another, a frame.
    void Gesture(Vec2 from, Vec2 to) {
        engine->GetInput().QueuePointer({PointerEvent::Type::Down, from, 1});
        Frames(1);
        engine->GetInput().QueuePointer({PointerEvent::Type::Up, to, 1});
        Frames(1);
    }
    void Tap(Vec3i cell) { Gesture(ScreenOf(cell), ScreenOf(cell)); }
    void Press(Key key, bool shift = false) {
        if (shift) engine->GetInput().QueueKey(Key::Shift, true);
        engine->GetInput().QueueKey(key, true);
        Frames(1);
        engine->GetInput().QueueKey(key, false);
        if (shift) engine->GetInput().QueueKey(Key::Shift, false);
        Frames(1);
    }

    std::vector<Vec3i> laid;
};

TEST_F(TrapAimTest, ATapOnATrapAimsAndASecondTakesItBack) {
    ASSERT_EQ(laid.size(), 3u);
    Tap(laid[2]);
    Tap(laid[0]);
    EXPECT_EQ(Fixer().Aims(), (std::vector<Vec3i>{laid[2], laid[0]}));
    Frames(1);
    EXPECT_EQ(engine->FindComponent<AimMarkers>()->Shown(), 2);
    Tap(laid[2]);
    EXPECT_EQ(Fixer().Aims(), (std::vector<Vec3i>{laid[0]}));
    Frames(1);
    EXPECT_EQ(engine->FindComponent<AimMarkers>()->Shown(), 1);
}

TEST_F(TrapAimTest, WhatAimsAtNothing) {
    struct Case {
        const char* what;
        Vec2 from, to;
    };
    const Vec3i empty = laid[0] + Vec3i{1, 0, 0};  // a lane cell beside a trap
    const Case cases[] = {
        {"a drag from one trap to another", ScreenOf(laid[0]), ScreenOf(laid[1])},
        {"a tap on a cell without a trap", ScreenOf(empty), ScreenOf(empty)},
        {"a tap on the board", {434, 476}, {434, 476}},
    };
    for (const Case& c : cases) {
        Gesture(c.from, c.to);
        EXPECT_TRUE(Fixer().Aims().empty()) << c.what;
    }
    PlaySettings::Current.aim = false;
    Tap(laid[0]);
    EXPECT_TRUE(Fixer().Aims().empty()) << "a tap with the aim off";
}

TEST_F(TrapAimTest, TheKeysMoveACursorOverTheTrapsAndEnterAims) {
    EXPECT_FALSE(TrapAim::Instance->Cursor());
    Press(Key::E);
    EXPECT_EQ(TrapAim::Instance->Cursor(), laid[0]);  // the first laid
    Press(Key::E);
    Press(Key::E);
    EXPECT_EQ(TrapAim::Instance->Cursor(), laid[2]);
    Press(Key::E);
    EXPECT_EQ(TrapAim::Instance->Cursor(), laid[0]);  // round the end
    Press(Key::Q);
    EXPECT_EQ(TrapAim::Instance->Cursor(), laid[2]);  // Q goes back
    Press(Key::Enter);
    Press(Key::Q);
    Press(Key::Space);
    EXPECT_EQ(Fixer().Aims(), (std::vector<Vec3i>{laid[2], laid[1]}));
    Press(Key::Enter);  // again on the aimed trap: its aim goes back
    EXPECT_EQ(Fixer().Aims(), (std::vector<Vec3i>{laid[2]}));
    // A pointer hides the cursor.
    Gesture({434, 476}, {434, 476});
    EXPECT_FALSE(TrapAim::Instance->Cursor());
}

}  // namespace
