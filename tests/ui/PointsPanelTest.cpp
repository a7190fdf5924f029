// The HUD's points panel: shown while the points are kept and hidden while they are not, its
// number rendered again only when the points change, in the record colour once the run
// passes the best points.
#include "ui/PointsPanel.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/RunScore.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ui/Label.h"
#include "support/GameFixture.h"
#include "ui/BestFlash.h"
#include "ui/NumberLabel.h"
#include "ui/UIManager.h"

namespace {

class PointsPanelTest : public GameFixture {
protected:
    const NumberLabel& Points() { return *engine->FindComponent<UIManager>()->HudParts().points; }
    bool PanelShown() { return engine->FindObject("PointsPanel")->ActiveSelf(); }
};

TEST_F(PointsPanelTest, ShowsWhileThePointsAreKeptAndRendersOnlyTheirChanges) {
    StartScene();
    EXPECT_FALSE(PanelShown());  // the classic HUD
    PlaySettings::Current.points = true;
    Frames(2);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Points().Text()->Text(), "PTS 0");
    const uint32_t drawn = Points().Text()->Revision();
    Frames(30);
    EXPECT_EQ(Points().Text()->Revision(), drawn);
    RunScore::Instance->AddRepair({0, 0, 0}, false);
    Frames(1);
    EXPECT_EQ(Points().Text()->Text(), "PTS 100");
    EXPECT_EQ(Points().Text()->Revision(), drawn + 1);
    Frames(30);
    EXPECT_EQ(Points().Text()->Revision(), drawn + 1);
    PlaySettings::Current.points = false;
    Frames(1);
    EXPECT_FALSE(PanelShown());
}

TEST_F(PointsPanelTest, TheNumberTakesTheRecordColourOnceTheRunPassesTheBest) {
    PlaySettings::Current.points = true;
    {
        Preferences stored(dataDir / "preferences.json");
        stored.SetInt(RunScore::BEST_KEY, 150);
        ASSERT_TRUE(stored.Flush());
    }
    StartScene();
    Frames(1);
    const Rgba rest = Points().Text()->color;
    ASSERT_NE(rest, BestFlash::RECORD_COLOR);
    RunScore::Instance->AddRepair({0, 0, 0}, false);  // 100: below the best
    Frames(1);
    EXPECT_EQ(Points().Text()->color, rest);
    RunScore::Instance->AddRepair({0, 0, 0}, false);  // 300 with the chain: past it
    Frames(1);
    EXPECT_EQ(Points().Text()->color, BestFlash::RECORD_COLOR);
    GameManager::Instance->RestartGame();
    Frames(1);
    EXPECT_EQ(Points().Text()->color, rest);
}

}  // namespace
