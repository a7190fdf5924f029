// The HUD's count of the shakes left, as a player sees it from the run's start: "SHAKES FREE"
// in the first waves, then the run's count, and nothing while the rescue is off.
#include "board/RescueCounter.h"

#include <gtest/gtest.h>

#include <string>

#include "board/BoardFixture.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "lane/WaveController.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace {

// Full, and no two equal blocks side by side: no swipe changes it.
constexpr const char* FROZEN = "Water1 Fire2 Water1 Fire2 / Fire2 Water1 Fire2 Water1 / "
                               "Water2 Fire1 Water2 Fire1 / Fire1 Water2 Fire1 Water2";

class RescueCounterTest : public BoardFixture {
public:
    bool Shown() { return engine->FindObject("RescueCount")->ActiveInHierarchy(); }
    std::string Text() { return engine->FindObject("RescueCountText")->GetComponent<Label>()->Text(); }
    void Shake() {
        Lay(FROZEN);
        ASSERT_TRUE(Board().RescueOffered()) << Board().RescueRefusal();
        ASSERT_GT(Board().Rescue(), 0);
        Seconds(1);  // the shake plays out
    }
};

TEST_F(RescueCounterTest, ShowsTheShakesLeftFromTheRunsStartWhileTheRescueIsOn) {
    struct Case {
        const char* what;
        void (*change)(RescueCounterTest&);
        bool shown;
        const char* text;  // while shown
    };
    const Case cases[] = {
        {"the rescue off: the classic board", [](RescueCounterTest&) {}, false, ""},
        {"the rescue on at wave 1", [](RescueCounterTest&) { PlaySettings::Current.rescue = true; }, true, "SHAKES FREE"},
        {"a free shake used in wave 1", [](RescueCounterTest& t) { t.Shake(); }, true, "SHAKES FREE"},
        {"wave 4, the last free one",
         [](RescueCounterTest&) { GameManager::Instance->GetWaveController()->StartWave(4); }, true, "SHAKES FREE"},
        {"wave 5: shakes count", [](RescueCounterTest&) { GameManager::Instance->GetWaveController()->StartWave(5); },
         true, "SHAKES 5"},
        {"a shake used in wave 5", [](RescueCounterTest& t) { t.Shake(); }, true, "SHAKES 4"},
        {"the rescue off again", [](RescueCounterTest&) { PlaySettings::Current.rescue = false; }, false, ""},
        {"on again", [](RescueCounterTest&) { PlaySettings::Current.rescue = true; }, true, "SHAKES 4"},
        {"a restart: a new run's shakes", [](RescueCounterTest&) { GameManager::Instance->RestartGame(); }, true,
         "SHAKES FREE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        Frames(1);
        EXPECT_EQ(Shown(), c.shown);
        if (c.shown) {
            EXPECT_EQ(Text(), c.text);
        }
    }
}

// Where a player looks: the count stands in the HUD's top row over the board, clear of the
// buttons beside it and of the health bar.
TEST_F(RescueCounterTest, StandsBesideTheButtonsOverTheBoard) {
    PlaySettings::Current.rescue = true;
    Frames(1);
    const auto rect = [&](const char* name) { return engine->FindObject(name)->GetComponent<RectTransform>()->ScreenRect(); };
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const Rect count = rect("RescueCount");
    const Rect board = rect("BoardFrame");
    EXPECT_GT(count.y, board.y + board.height);  // above the board
    EXPECT_LT(count.x, board.x + board.width);
    for (const char* other : {"HomeButton", "SettingsButton", "FastButton", "HealthBar", "BoardFrame"})
        EXPECT_FALSE(overlap(count, rect(other))) << other;
}

}  // namespace
