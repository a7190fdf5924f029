// The numbers of a run on screen: the saved count as it goes, the wave banner between two
// waves, and the end popup's saved count, wave and best, with the save file written when
// (and only when) the run set a new best.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Player.h"
#include "lane/WaveController.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioDevice.h"
#include "platform/ui/Label.h"
#include "save/DataManager.h"
#include "support/GameFixture.h"
#include "traps/TrapTileHub.h"
#include "ui/UIManager.h"

namespace {

// Plays runs through the game's own singletons and reads the result back by name from the scene's
// labels and objects, so a test covers the way from a changed number to its text. The scene is
// built once per test, and a further run is started in place with RestartGame. The best outlives
// that restart while the saved count goes back to zero, so a test sets the best first, restarts,
// and only then sets wave and count and loses.
class RunNumbersTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
        TrapTileHub::Instance->ClearTrapTile();  // no slime of the lane changes the numbers
    }
    Player& ThePlayer() { return *Player::Instance; }
    std::string Text(const char* name) { return engine->FindObject(name)->GetComponent<Label>()->Text(); }
    // ActiveInHierarchy also looks at the parents, so an object switched on under a hidden parent
    // does not pass as shown.
    bool Shown(const char* name) { return engine->FindObject(name)->ActiveInHierarchy(); }
    // Takes health off in tens, so a run at 100 ends on the tenth hit. The loop stops at 0 and
    // sends no further hit to the finished run.
    void Lose() {
        while (ThePlayer().Health() > 0) ThePlayer().DecreaseHealth(10);
    }
};

TEST_F(RunNumbersTest, TheSavedCountStartsAtZeroAndFollowsEverySlime) {
    EXPECT_EQ(Text("SavedCountText"), "0");
    // Three separate calls of 1 have to read as 3, so the count must add up and not be replaced.
    for (int i = 0; i < 3; ++i) ThePlayer().SlimeCountUpdate(1);
    EXPECT_EQ(Text("SavedCountText"), "3");
    GameManager::Instance->RestartGame();
    EXPECT_EQ(Text("SavedCountText"), "0");
}

TEST_F(RunNumbersTest, TheBannerShowsTheComingWaveWithItsSound) {
    GameManager::Instance->GoNextWave();
    EXPECT_TRUE(Shown("WaveUI"));
    EXPECT_EQ(Text("WaveText"), "WAVE 2");
    const auto& records = engine->NullAudio().Records();
    // back() needs at least one record, so an empty list stops the test here. The banner's sound
    // must also be the latest one recorded.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().clip, "wave_open");
    Seconds(GameManager::WAVE_DELAY);
    EXPECT_FALSE(Shown("WaveUI"));
}

TEST_F(RunNumbersTest, ThePopupShowsTheRunAndTheBestAndWritesOnlyANewBest) {
    struct Case {
        const char* what;
        int32_t storedBest;
        int32_t saved;
        int32_t wave;
        const char* shownBest;
        bool written;
    };
    for (const Case& c : {Case{"below the best", 20, 12, 4, "20", false},
                          Case{"above the best", 20, 25, 2, "25", true},
                          Case{"equal to the best", 20, 20, 3, "20", false}}) {
        SCOPED_TRACE(c.what);
        // The case above the best leaves its file behind, and the equal case after it would then
        // find a file it did not write. Setting the stored best must not bring the file back
        // either.
        std::filesystem::remove(dataDir / "CliffSaveFile");
        DataManager::Instance->SaveHighScore(c.storedBest);
        GameManager::Instance->RestartGame();
        GameManager::Instance->GetWaveController()->StartWave(c.wave);
        ThePlayer().SlimeCountUpdate(c.saved);
        Lose();
        EXPECT_TRUE(Shown("EndPopup"));
        EXPECT_EQ(Text("SlimeText"), std::to_string(c.saved));
        EXPECT_EQ(Text("WaveReachedText"), std::to_string(c.wave));
        EXPECT_EQ(Text("BestText"), c.shownBest);
        EXPECT_EQ(dataDir.Exists("CliffSaveFile"), c.written);
        if (c.written) {
            EXPECT_EQ(dataDir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":" + std::to_string(c.saved) + "}");
        }
    }
}

// Mend: every hit at 0 health shows the popup again, and each showing wrote the record again.
TEST_F(RunNumbersTest, FurtherHitsAtZeroShowTheSameNumbersAndWriteNothingMore) {
    ThePlayer().SlimeCountUpdate(5);
    Lose();
    ASSERT_EQ(dataDir.Read("CliffSaveFile"), "{\"highSlimeSaveCount\":5}");
    // With the file gone, a second write of the same 5 shows as the file coming back; its contents
    // alone could not tell the two writes apart.
    std::filesystem::remove(dataDir / "CliffSaveFile");
    ThePlayer().DecreaseHealth(10);
    ThePlayer().DecreaseHealth(10);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::End);
    EXPECT_EQ(Text("SlimeText"), "5");
    EXPECT_EQ(Text("BestText"), "5");
    EXPECT_FALSE(dataDir.Exists("CliffSaveFile"));
}

TEST_F(RunNumbersTest, HidingWithNothingShownChangesNothing) {
    auto* ui = engine->FindComponent<UIManager>();
    // The run is playing with no popup or banner up, so hiding must leave the game state alone
    // too.
    ui->HideUI();
    EXPECT_FALSE(Shown("EndPopup"));
    EXPECT_FALSE(Shown("WaveUI"));
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
}

}  // namespace
