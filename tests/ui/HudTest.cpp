// The HUD's numbers and the new-best moment as a player sees them: the wave, health and best
// labels follow their numbers (and render again only when one changes), the best flashes when
// a run passes it, and the end popup's "NEW BEST!" ribbon comes, with its sound, only for a run
// that beat the stored best, not one that equalled it.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameManager.h"
#include "core/Player.h"
#include "lane/WaveController.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Label.h"
#include "save/DataManager.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "support/GameFixture.h"
#include "traps/TrapTileHub.h"
#include "ui/BestFlash.h"
#include "ui/EndPopup.h"
#include "ui/HealthBar.h"
#include "ui/NumberLabel.h"
#include "ui/ScoreView.h"
#include "ui/UIManager.h"

namespace {

class HudTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
        TrapTileHub::Instance->ClearTrapTile();  // no slime of the lane changes the numbers
    }
    Player& ThePlayer() { return *Player::Instance; }
    const UIManager::Hud& Hud() { return engine->FindComponent<UIManager>()->HudParts(); }
    const EndPopup& End() { return *engine->FindComponent<UIManager>()->Parts().EndUI; }
    static std::string Text(const NumberLabel* label) { return label->Text()->Text(); }
    void Lose() {
        while (ThePlayer().Health() > 0) ThePlayer().DecreaseHealth(10);
    }
    // A new run on a stored best of `best`.
    void RunOn(int32_t best) {
        DataManager::Instance->SaveHighScore(best);
        GameManager::Instance->RestartGame();
        Frames(1);
    }
    int PlaysOf(const std::string& clip) {
        const auto& records = engine->NullAudio().Records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const AudioRecord& r) {
            return r.kind == AudioRecord::Kind::Play && r.clip == clip;
        }));
    }
};

TEST_F(HudTest, TheLabelsFollowTheWaveTheHealthAndTheBest) {
    struct Case {
        const char* what;
        void (*change)(Player&);
        const char* wave;
        const char* health;
        const char* best;
    };
    const Case cases[] = {
        {"a fresh run", [](Player&) {}, "WAVE 1", "100", "BEST 5"},
        {"a hit", [](Player& p) { p.DecreaseHealth(30); }, "WAVE 1", "70", "BEST 5"},
        {"a heal", [](Player& p) { p.RecoverHealth(20); }, "WAVE 1", "90", "BEST 5"},
        {"wave 4", [](Player&) { GameManager::Instance->GetWaveController()->StartWave(4); }, "WAVE 4", "90", "BEST 5"},
        {"saves up to the best", [](Player& p) { p.SlimeCountUpdate(5); }, "WAVE 4", "90", "BEST 5"},
        {"past the best", [](Player& p) { p.SlimeCountUpdate(3); }, "WAVE 4", "90", "BEST 8"},
        {"a restart", [](Player&) { GameManager::Instance->RestartGame(); }, "WAVE 1", "100", "BEST 8"},
    };
    RunOn(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(ThePlayer());
        Frames(1);
        EXPECT_EQ(Text(Hud().wave), c.wave);
        EXPECT_EQ(Text(Hud().health), c.health);
        EXPECT_EQ(Text(Hud().best), c.best);
    }
}

// A view destroyed while the player lives on listens no more: the player's later changes are
// still heard by the others and never call into the view that is gone.
TEST_F(HudTest, AViewDestroyedWhileThePlayerLivesOnIsCalledNoMore) {
    struct Case {
        const char* view;
        Component* (*find)(Engine&);
        Event& (*event)(Player&);
        void (*change)(Player&);
    };
    const Case cases[] = {
        {"the health bar", [](Engine& e) -> Component* { return e.FindComponent<HealthBar>(); },
         [](Player& p) -> Event& { return p.OnHealthDecreased; }, [](Player& p) { p.DecreaseHealth(10); }},
        {"the saved-count view", [](Engine& e) -> Component* { return e.FindComponent<ScoreView>(); },
         [](Player& p) -> Event& { return p.OnSlimeCountUpdate; }, [](Player& p) { p.SlimeCountUpdate(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Component* view = c.find(*engine);
        ASSERT_NE(view, nullptr);
        Event& event = c.event(ThePlayer());
        int heard = 0;
        const auto listening = event.Subscribe([&] { ++heard; });
        const std::size_t listeners = event.Count();
        engine->Destroy(view->GetGameObject());
        Frames(1);  // the view goes at the end of the frame
        EXPECT_EQ(c.find(*engine), nullptr);
        EXPECT_EQ(event.Count(), listeners - 1);
        c.change(ThePlayer());
        Frames(1);
        EXPECT_EQ(heard, 1);
    }
}

TEST_F(HudTest, ALabelRendersAgainOnlyWhenItsNumberChanges) {
    const Label* health = Hud().health->Text();
    const uint32_t before = health->Revision();
    Seconds(2);
    EXPECT_EQ(health->Revision(), before);
    ThePlayer().DecreaseHealth(10);
    Seconds(1);
    EXPECT_EQ(health->Revision(), before + 1);
}

TEST_F(HudTest, TheNewBestIsARunAboveTheStoredBestNotOneEqualToIt) {
    struct Case {
        const char* what;
        int32_t storedBest;
        int32_t saved;
        bool newBest;
    };
    for (const Case& c : {Case{"above the best", 3, 4, true}, Case{"equal to the best", 3, 3, false},
                          Case{"below the best", 3, 1, false}, Case{"nothing saved on no best", 0, 0, false},
                          Case{"the first save ever", 0, 1, true}}) {
        SCOPED_TRACE(c.what);
        RunOn(c.storedBest);
        const int soundsBefore = PlaysOf("new_best");
        ThePlayer().SlimeCountUpdate(c.saved);
        Frames(1);
        EXPECT_EQ(engine->FindObject("BestCountText")->GetComponent<BestFlash>()->Flashed(), c.newBest);
        Lose();
        EXPECT_EQ(End().ShowsNewBest(), c.newBest);
        EXPECT_EQ(PlaysOf("new_best") - soundsBefore, c.newBest ? 1 : 0);
        ThePlayer().DecreaseHealth(10);  // shown again: the moment is not played again
        EXPECT_EQ(End().ShowsNewBest(), c.newBest);
        EXPECT_EQ(PlaysOf("new_best") - soundsBefore, c.newBest ? 1 : 0);
    }
    GameManager::Instance->RestartGame();
    EXPECT_FALSE(End().ShowsNewBest());
    EXPECT_FALSE(engine->FindObject("BestCountText")->GetComponent<BestFlash>()->Flashed());
}

TEST_F(HudTest, TheNewBestRibbonPopsInWithItsStars) {
    RunOn(2);
    ThePlayer().SlimeCountUpdate(3);
    Lose();
    Frames(1);
    GameObject* ribbon = engine->FindObject("EndNewBest");
    ASSERT_TRUE(ribbon->ActiveInHierarchy());
    EXPECT_LT(ribbon->transform.localScale.x, 1.0f);  // popping in
    EXPECT_TRUE(engine->FindObject("EndNewBestStarLeft")->ActiveInHierarchy());
    Seconds(1);
    EXPECT_FLOAT_EQ(ribbon->transform.localScale.x, 1.0f);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
