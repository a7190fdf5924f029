// The frozen board's rescue: offered only while the setting is on, the run plays and the
// board is frozen with no completed block on it; using it shakes off the board's lowest
// blocks, shakes the frame and spawns a block once the shake is over. The SHAKE button shows
// exactly while the rescue is offered, in place of the "BOARD FULL" ribbon. With the run's
// shakes spent, a frozen board shows the ribbon and ends the run.
#include "board/BoardRescue.h"

#include <gtest/gtest.h>

#include "board/BlockSlideControlPad.h"
#include "board/BoardFixture.h"
#include "board/BoardNudge.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "lane/WaveController.h"
#include "platform/ui/RectTransform.h"

namespace {

// Full, and no two equal blocks side by side: no swipe changes it. Eight level-1 blocks.
constexpr const char* FROZEN = "Water1 Fire2 Water1 Fire2 / Fire2 Water1 Fire2 Water1 / "
                               "Water2 Fire1 Water2 Fire1 / Fire1 Water2 Fire1 Water2";

class BoardRescueTest : public BoardFixture {
protected:
    BoardRescue& Rescue() { return *engine->FindComponent<BoardRescue>(); }
    BoardNudge& Nudge() { return *engine->FindComponent<BoardNudge>(); }
    RectTransform& Frame() {
        return *engine->FindComponent<BlockSlideControlPad>()->GetGameObject().GetComponent<RectTransform>();
    }
    std::string Rows() { return Row(0) + " / " + Row(1) + " / " + Row(2) + " / " + Row(3); }
    // A finger tap at the centre of the SHAKE button, as a player makes it.
    void TapButton() {
        const Vec2 at = Rescue().RescueButton()->GetGameObject().GetComponent<RectTransform>()->ScreenRect().Center();
        engine->GetInput().QueuePointer({PointerEvent::Type::Down, at, 1});
        Frames(1);
        engine->GetInput().QueuePointer({PointerEvent::Type::Up, at, 1});
        Frames(1);
    }
};

TEST_F(BoardRescueTest, OfferedOnlyOnAFrozenBoardThatNothingWillThaw) {
    struct Case {
        const char* what;
        const char* board;
        bool setting;
        bool offered;
    };
    const Case cases[] = {
        {"frozen, setting on", FROZEN, true, true},
        {"frozen, setting off: the classic board", FROZEN, false, false},
        {"full, but two equal blocks side by side",
         "Water1 Water1 Water1 Fire2 / Fire2 Water1 Fire2 Water1 / "
         "Water2 Fire1 Water2 Fire1 / Fire1 Water2 Fire1 Water2",
         true, false},
        {"one free slot",
         "Water1 Fire2 Water1 . / Fire2 Water1 Fire2 Water1 / "
         "Water2 Fire1 Water2 Fire1 / Fire1 Water2 Fire1 Water2",
         true, false},
        {"frozen with a completed block, which the trap fixer will spend",
         "Clear Fire2 Water1 Fire2 / Fire2 Water1 Fire2 Water1 / "
         "Water2 Fire1 Water2 Fire1 / Fire1 Water2 Fire1 Water2",
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaySettings::Current.rescue = c.setting;
        Lay(c.board);
        EXPECT_EQ(Board().RescueOffered(), c.offered);
        EXPECT_EQ(Board().RescueRefusal() == nullptr, c.offered);
        Frames(1);
        EXPECT_EQ(Rescue().Shown(), c.offered);
        const std::string before = Rows();
        EXPECT_EQ(Board().Rescue() > 0, c.offered);
        if (!c.offered) {
            EXPECT_EQ(Rows(), before);  // refused: the board is untouched
        }
        Frames(30);
    }
}

TEST_F(BoardRescueTest, NotOfferedWhileTheRunIsPausedOrTheBoardSettles) {
    PlaySettings::Current.rescue = true;
    Lay(FROZEN);
    GameManager::Instance->PauseGame();
    EXPECT_FALSE(Board().RescueOffered());
    Frames(1);
    EXPECT_FALSE(Rescue().Shown());
    GameManager::Instance->ResumeGame();
    Board().Changed();  // the wait after a move
    EXPECT_FALSE(Board().RescueOffered());
    Seconds(MergeBoard::WAIT_TIME + 0.05);
    EXPECT_TRUE(Board().RescueOffered());
}

TEST_F(BoardRescueTest, ShakesOffTheLowestLevelOnTheBoard) {
    struct Case {
        const char* what;
        const char* before;
        const char* after;  // right after the rescue, before the new block comes
    };
    const Case cases[] = {
        {"every level-1 block", FROZEN,
         ". Fire2 . Fire2 / Fire2 . Fire2 . / Water2 . Water2 . / . Water2 . Water2"},
        {"no level-1 block: every level-2 block",
         "Water2 Fire3 Water2 Fire3 / Fire3 Water2 Fire3 Water2 / "
         "Ground3 Fire2 Ground3 Fire2 / Fire2 Ground3 Fire2 Ground3",
         ". Fire3 . Fire3 / Fire3 . Fire3 . / Ground3 . Ground3 . / . Ground3 . Ground3"},
        {"level-1 blocks of every element",
         "Water1 Fire1 Ground1 Water3 / Fire3 Ground3 Water3 Fire1 / "
         "Water2 Fire2 Ground2 Water2 / Ground2 Water1 Fire2 Ground3",
         ". . . Water3 / Fire3 Ground3 Water3 . / Water2 Fire2 Ground2 Water2 / Ground2 . Fire2 Ground3"},
    };
    PlaySettings::Current.rescue = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Lay(c.before);
        ASSERT_TRUE(Board().RescueOffered());
        const int32_t used = Board().rescueCount;
        Board().Rescue();
        EXPECT_EQ(Rows(), c.after);
        EXPECT_EQ(Board().rescueCount, used + 1);
        EXPECT_TRUE(Board().waiting);
        Seconds(MergeBoard::RESCUE_WAIT + 0.05);
        EXPECT_FALSE(Board().waiting);
        int32_t free = 0;
        for (const char cell : Rows()) free += cell == '.' ? 1 : 0;
        int32_t freeAfter = 0;
        for (const char cell : std::string(c.after)) freeAfter += cell == '.' ? 1 : 0;
        EXPECT_EQ(free, freeAfter - 1);  // one block came, as after a move
    }
}

TEST_F(BoardRescueTest, TheButtonTakesTheRibbonsPlaceAndItsTapShakesTheBoard) {
    PlaySettings::Current.rescue = true;
    Lay(FROZEN);
    Frames(2);
    const Vec2 rest = Frame().anchoredPosition;
    ASSERT_TRUE(Rescue().Shown());
    Nudge().Refused({-1, 0});  // a refused swipe: no ribbon over the offer
    EXPECT_FALSE(Nudge().HintShown());

    TapButton();
    EXPECT_EQ(Board().rescueCount, 1);
    EXPECT_FALSE(Rescue().Shown());
    EXPECT_EQ(Board().blocks.size(), 8u);
    Frames(3);
    EXPECT_NE(Frame().anchoredPosition.x, rest.x);  // the shake
    Seconds(MergeBoard::RESCUE_WAIT + 0.05);
    EXPECT_EQ(Frame().anchoredPosition.x, rest.x);
    EXPECT_EQ(Frame().anchoredPosition.y, rest.y);
    EXPECT_EQ(Board().blocks.size(), 9u);
    EXPECT_FALSE(Board().RescueOffered());

    // Without the setting the same board keeps the ribbon and offers nothing.
    PlaySettings::Current.rescue = false;
    Lay(FROZEN);
    Frames(2);
    EXPECT_FALSE(Rescue().Shown());
    EXPECT_FALSE(Rescue().RescueButton()->CanPress());
    Nudge().Refused({-1, 0});
    EXPECT_TRUE(Nudge().HintShown());
}

TEST_F(BoardRescueTest, AFrozenBoardWithNoShakeLeftEndsTheRun) {
    struct Case {
        const char* what;
        bool setting;
        int32_t used;  // shakes used before the board freezes
        bool ends;
    };
    assets.gameData.freeRescueWaves = 0;  // every shake counts from the first wave
    const int32_t perRun = assets.gameData.rescuesPerRun;
    ASSERT_GT(perRun, 0);
    for (const Case& c : {Case{"shakes left: offered instead", true, perRun - 1, false},
                          Case{"no shake left", true, perRun, true},
                          Case{"setting off: the classic frozen board", false, perRun, false}}) {
        SCOPED_TRACE(c.what);
        GameManager::Instance->RestartGame();
        Frames(1);
        PlaySettings::Current.rescue = true;
        for (int32_t i = 0; i < c.used; ++i) {
            Lay(FROZEN);
            ASSERT_GT(Board().Rescue(), 0);
            Seconds(MergeBoard::RESCUE_WAIT + 0.05);
        }
        EXPECT_EQ(Board().RescuesLeft(), perRun - c.used);
        PlaySettings::Current.rescue = c.setting;
        Lay(FROZEN);
        Frames(2);
        EXPECT_EQ(Board().RescueSpent(), c.ends) << (Board().RescueRefusal() ? Board().RescueRefusal() : "offered");
        EXPECT_EQ(Nudge().HintShown(), c.ends);  // the ribbon says why the run is about to end
        Seconds(BoardRescue::SPENT_END_SECONDS - 0.2);
        EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
        Seconds(0.3);
        EXPECT_EQ(GameManager::Instance->GameState(), c.ends ? GameState::End : GameState::Playing);
    }
}

// Mend: a short drag that began and ended on the SHAKE button (a swipe over the board, where
// the button lies) spent a shake. Only a tap presses it; a finger's jitter is still a tap.
TEST_F(BoardRescueTest, OnlyATapOnTheButtonShakesNotADragAcrossIt) {
    struct Case {
        const char* what;
        float travel;  // canvas units between the press and the release, on the button
        bool shakes;
    };
    PlaySettings::Current.rescue = true;
    for (const Case& c : {Case{"a tap", 0, true}, Case{"a tap with a jitter", 6, true},
                          Case{"a short drag", 60, false}}) {
        SCOPED_TRACE(c.what);
        GameManager::Instance->RestartGame();
        Seconds(MergeBoard::RESCUE_WAIT + 0.05);
        Lay(FROZEN);
        Frames(1);
        ASSERT_TRUE(Rescue().Shown());
        const auto* rect = Rescue().RescueButton()->GetGameObject().GetComponent<RectTransform>();
        const Rect area = rect->ScreenRect();
        const float scale = rect->GetCanvas()->ScaleFactor();
        const Vec2 from{area.Center().x - 0.5f * c.travel * scale, area.Center().y};
        const Vec2 to{from.x + c.travel * scale, from.y};
        ASSERT_TRUE(area.Contains(from) && area.Contains(to));
        engine->GetInput().QueuePointer({PointerEvent::Type::Down, from, 1});
        Frames(1);
        engine->GetInput().QueuePointer({PointerEvent::Type::Move, to, 1});
        Frames(1);
        engine->GetInput().QueuePointer({PointerEvent::Type::Up, to, 1});
        Frames(1);
        EXPECT_EQ(Board().rescueCount, c.shakes ? 1 : 0);
    }
}

TEST_F(BoardRescueTest, ARestartCountsRescuesAfresh) {
    PlaySettings::Current.rescue = true;
    Lay(FROZEN);
    EXPECT_GT(Board().Rescue(), 0);
    EXPECT_EQ(Board().rescueCount, 1);
    GameManager::Instance->RestartGame();
    Frames(1);
    EXPECT_EQ(Board().rescueCount, 0);
}

}  // namespace

TEST_F(BoardRescueTest, SpaceOrEnterShakesWhileTheOfferShows) {
    for (const Key key : {Key::Space, Key::Enter}) {
        SCOPED_TRACE(KeyName(key));
        Seconds(MergeBoard::RESCUE_WAIT + 0.05);  // the last shake has settled
        GameManager::Instance->RestartGame();
        TrapTileHub::Instance->ClearTrapTile();
        PlaySettings::Current.rescue = true;
        Lay(FROZEN);
        Frames(2);
        ASSERT_TRUE(Rescue().Shown());
        engine->GetInput().QueueKey(key, true);
        Frames(1);
        engine->GetInput().QueueKey(key, false);
        Frames(1);
        EXPECT_EQ(Board().rescueCount, 1);
    }
    // Without the offer the keys do nothing to the board.
    Seconds(MergeBoard::RESCUE_WAIT + 0.05);
    engine->GetInput().QueueKey(Key::Space, true);
    Frames(1);
    EXPECT_EQ(Board().rescueCount, 1);
}

// In the first waves a shake uses none of the run's: the label says so, and a board that
// freezes there never ends the run; from the wave freeRescueWaves on, shakes count.
TEST_F(BoardRescueTest, ShakesOfTheFirstWavesAreFree) {
    PlaySettings::Current.rescue = true;
    assets.gameData.rescuesPerRun = 1;
    assets.gameData.freeRescueWaves = 3;
    auto& waves = *GameManager::Instance->GetWaveController();
    const auto offerText = [&] {
        return engine->FindObject("RescueLeftText")->GetComponent<Label>()->Text();
    };
    for (int32_t wave : {1, 2}) {
        SCOPED_TRACE(wave);
        waves.StartWave(wave);
        TrapTileHub::Instance->ClearTrapTile();
        Lay(FROZEN);
        Frames(2);
        ASSERT_TRUE(Rescue().Shown());
        EXPECT_EQ(offerText(), "FREE SHAKE");
        TapButton();
        EXPECT_EQ(Board().RescuesLeft(), 1);
        Seconds(MergeBoard::RESCUE_WAIT + 0.05);
    }
    waves.StartWave(3);
    TrapTileHub::Instance->ClearTrapTile();
    Lay(FROZEN);
    Frames(2);
    EXPECT_EQ(offerText(), "LAST SHAKE");
    TapButton();
    EXPECT_EQ(Board().RescuesLeft(), 0);
    EXPECT_EQ(Board().rescueCount, 3);
    Seconds(MergeBoard::RESCUE_WAIT + 0.05);
    Lay(FROZEN);
    Frames(2);
    EXPECT_TRUE(Board().RescueSpent());
}
