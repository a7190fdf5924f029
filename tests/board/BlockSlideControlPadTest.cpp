// The swipe pad: a finger gesture over the board, through the UI's pointer events, becomes
// one move in the direction of its dominant axis, only while playing and not waiting.
#include "board/BlockSlideControlPad.h"

#include <gtest/gtest.h>

#include "board/BoardFixture.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace {

class BlockSlideControlPadTest : public BoardFixture {
protected:
    Vec2 Centre() {
        return engine->FindComponent<BlockSlideControlPad>()->GetGameObject().GetComponent<RectTransform>()
            ->ScreenRect().Center();
    }
    void Pointer(PointerEvent::Type type, Vec2 at, int32_t id = 1) {
        engine->GetInput().QueuePointer({type, at, id});
        Frames(1);
    }
    void Gesture(Vec2 from, Vec2 to) {
        Pointer(PointerEvent::Type::Down, from);
        Pointer(PointerEvent::Type::Up, to);
    }
    // Where the single block of the board stands.
    Vec2i Block() {
        for (MergeSlot* slot : Grid().slots)
            if (slot->Occupied()) return slot->coordinates;
        return {-1, -1};
    }
    int MoveSounds() {
        int count = 0;
        for (const auto& record : engine->NullAudio().Records())
            count += record.kind == AudioRecord::Kind::Play && record.clip == "block_move" ? 1 : 0;
        return count;
    }
};

}  // namespace

TEST_F(BlockSlideControlPadTest, TheDominantAxisGivesTheDirection) {
    struct Case {
        Vec2 movement;
        Vec2i block;  // where the block of (1, 1) ends
    };
    const Case cases[] = {
        {{60, 40}, {3, 1}},    // horizontal, right
        {{-30, 30}, {1, 0}},   // equal magnitudes are vertical: up
        {{0, -60}, {1, 3}},    // down
        {{-50, 10}, {0, 1}},   // left
        {{2, 1}, {3, 1}},      // any movement counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.movement.x) + ", " + std::to_string(c.movement.y));
        Lay(". . . . / . Water1 . .");
        Frames(2);
        const int sounds = MoveSounds();
        Gesture(Centre(), Centre() + c.movement);
        EXPECT_EQ(Block(), c.block);
        EXPECT_EQ(MoveSounds(), sounds + 1);
        Seconds(0.15);
    }
}

TEST_F(BlockSlideControlPadTest, ATapPlaysTheSoundAndMovesNothing) {
    Lay(". . . . / . Water1 . .");
    Frames(2);
    const int sounds = MoveSounds();
    Gesture(Centre(), Centre());
    EXPECT_EQ(Block(), (Vec2i{1, 1}));
    EXPECT_FALSE(Board().waiting);
    EXPECT_EQ(MoveSounds(), sounds + 1);
}

TEST_F(BlockSlideControlPadTest, GesturesOutsidePlayOrDuringTheWaitAreDroppedSilently) {
    Lay(". . . . / . Water1 . .");
    Frames(2);
    const int sounds = MoveSounds();
    GameManager::Instance->PauseGame();
    Gesture(Centre(), Centre() + Vec2{80, 0});
    EXPECT_EQ(Block(), (Vec2i{1, 1}));
    GameManager::Instance->ResumeGame();
    Gesture(Centre(), Centre() + Vec2{80, 0});  // the next gesture works
    EXPECT_EQ(Block(), (Vec2i{3, 1}));
    EXPECT_TRUE(Board().waiting);
    Gesture(Centre(), Centre() + Vec2{0, 80});  // within 0.1 s of that move
    EXPECT_EQ(Block(), (Vec2i{3, 1}));
    EXPECT_EQ(MoveSounds(), sounds + 1);
}

TEST_F(BlockSlideControlPadTest, ASecondFingerDownKeepsTheFirstStart) {
    Lay(". . . . / . Water1 . .");
    Frames(2);
    Pointer(PointerEvent::Type::Down, Centre(), 1);
    Pointer(PointerEvent::Type::Down, Centre() + Vec2{0, 200}, 2);  // would make it "down"
    Pointer(PointerEvent::Type::Up, Centre() + Vec2{-70, 0}, 1);
    EXPECT_EQ(Block(), (Vec2i{0, 1}));
}

// An up that had no down on the pad, or a gesture cut off by the window losing the focus,
// never swipes the board, and the next gesture is measured from its own start.
TEST_F(BlockSlideControlPadTest, AnUpWithoutADownAndALostGestureDoNothing) {
    Lay(". . . . / . Water1 . .");
    Frames(2);
    auto& pad = *engine->FindComponent<BlockSlideControlPad>();
    pad.OnPointerUp({Centre() + Vec2{90, 0}, Centre(), 1});
    EXPECT_EQ(Block(), (Vec2i{1, 1}));

    Pointer(PointerEvent::Type::Down, Centre() + Vec2{-100, 0});
    ASSERT_TRUE(pad.GestureStarted());
    engine->ApplicationPause(true);
    engine->ApplicationPause(false);
    EXPECT_FALSE(pad.GestureStarted());
    Gesture(Centre(), Centre() + Vec2{0, -40});  // measured from its own start: down
    EXPECT_EQ(Block(), (Vec2i{1, 3}));
}

TEST_F(BlockSlideControlPadTest, ArrowKeysAndWasdSwipeThroughTheSameGates) {
    struct Case {
        Key key;
        Vec2i block;
    };
    const Case cases[] = {{Key::Left, {0, 1}}, {Key::D, {3, 1}}, {Key::Up, {1, 0}}, {Key::S, {1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyName(c.key));
        Lay(". . . . / . Water1 . .");
        Frames(2);
        engine->GetInput().QueueKey(c.key, true);
        Frames(1);
        engine->GetInput().QueueKey(c.key, false);
        Frames(1);
        EXPECT_EQ(Block(), c.block);
        Seconds(0.15);
    }
    GameManager::Instance->PauseGame();
    Lay(". . . . / . Water1 . .");
    engine->GetInput().QueueKey(Key::Left, true);
    Frames(1);
    EXPECT_EQ(Block(), (Vec2i{1, 1}));
}

namespace {

// The same pad with swipe buffering on: a swipe the board cannot take yet is kept.
class SwipeBufferTest : public BlockSlideControlPadTest {
protected:
    void SetUp() override {
        BlockSlideControlPadTest::SetUp();
        PlaySettings::Current.buffer = true;
    }
    // Where the one Fire3 block stands (new blocks are all of level 1).
    Vec2i Tracked() {
        for (MergeSlot* slot : Grid().slots)
            if (slot->Occupied() && slot->CurrentBlock()->MergeType() == MergeType::Fire3) return slot->coordinates;
        return {-1, -1};
    }
    BlockSlideControlPad& Pad() { return *engine->FindComponent<BlockSlideControlPad>(); }
};

}  // namespace

TEST_F(SwipeBufferTest, ASwipeDuringTheWaitIsCarriedOutAfterIt) {
    Lay(". . . . / . Fire3 . .");
    Frames(2);
    Gesture(Centre(), Centre() + Vec2{80, 0});
    ASSERT_TRUE(Board().waiting);
    Gesture(Centre(), Centre() + Vec2{-80, 0});  // kept
    Gesture(Centre(), Centre() + Vec2{0, -80});  // replaces it
    EXPECT_EQ(Tracked(), (Vec2i{3, 1}));
    EXPECT_EQ(Pad().BufferedSwipe(), (Vec2{0, -1}));
    EXPECT_EQ(Board().moves, 1);
    Seconds(0.1);
    EXPECT_EQ(Pad().BufferedSwipe(), (Vec2{0, 0}));
    EXPECT_EQ(Board().moves, 2);
    EXPECT_EQ(Tracked().x, 3);
    EXPECT_GT(Tracked().y, 1);  // moved down, as far as the spawned block lets it
}

TEST_F(SwipeBufferTest, ASwipeDuringTheWaveBannerIsCarriedOutWhenTheNextWaveStarts) {
    Lay(". . . . / . Fire3 . .");
    Frames(2);
    GameManager::Instance->GoNextWave();
    ASSERT_TRUE(GameManager::Instance->BetweenWaves());
    Gesture(Centre(), Centre() + Vec2{-80, 0});
    EXPECT_EQ(Tracked(), (Vec2i{1, 1}));
    Seconds(GameManager::WAVE_DELAY + 0.05);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
    EXPECT_EQ(Tracked(), (Vec2i{0, 1}));
    EXPECT_EQ(Board().moves, 1);
}

// A kept swipe belongs to the moment it was made: a popup's pause, the end of the run or a
// restart drops it, and so does a swipe made while a popup pauses the run.
TEST_F(SwipeBufferTest, WhatStopsPlayDropsTheKeptSwipe) {
    struct Case {
        const char* name;
        void (*stop)(GameManager&);
    };
    const Case cases[] = {
        {"a popup's pause", [](GameManager& m) { m.PauseGame(); }},
        {"the end of the run", [](GameManager& m) { m.GameOver(); }},
        {"a restart", [](GameManager& m) { m.RestartGame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::Instance->RestartGame();
        Lay(". . . . / . Fire3 . .");
        Frames(2);
        Gesture(Centre(), Centre() + Vec2{80, 0});
        Gesture(Centre(), Centre() + Vec2{0, 80});
        ASSERT_EQ(Pad().BufferedSwipe(), (Vec2{0, 1}));
        c.stop(*GameManager::Instance);
        Frames(1);
        EXPECT_EQ(Pad().BufferedSwipe(), (Vec2{0, 0}));
        GameManager::Instance->ResumeGame();
        Seconds(0.2);
        if (Tracked().x >= 0) {
            EXPECT_EQ(Tracked().y, 1);
        }
    }
    GameManager::Instance->RestartGame();
    GameManager::Instance->PauseGame();
    Gesture(Centre(), Centre() + Vec2{80, 0});
    EXPECT_EQ(Pad().BufferedSwipe(), (Vec2{0, 0}));
}
