// The run's state machine as the rest of the game sees it: start, game over, pause and
// resume, restart, and the pause between two waves.
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "core/DebugManager.h"
#include "core/Player.h"
#include "lane/WaveController.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/Label.h"
#include "support/GameFixture.h"
#include "traps/TrapTileHub.h"

namespace {

// Drives a run from outside: tests take health, end waves, pause or restart, let frames pass, and
// then read the state, the wave number and the visible popups. Health reaching zero leads to End,
// while a wave's end leads to Pause, and a timed wait then brings back Playing and starts the next
// wave. Nothing stops other events from falling inside that wait, so several tests place a popup,
// a loss or a restart there. SetUp starts the scene, so each test begins in wave 1 with 100
// health.
class GameManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
    }
    GameManager& Manager() { return *GameManager::Instance; }
    // Dereferences the singleton on each call, so it may be used only while the player exists. The
    // test that destroys the player reads Player::Instance itself afterwards.
    Player& ThePlayer() { return *Player::Instance; }
    WaveController& Waves() { return *Manager().GetWaveController(); }
    // An object that does not exist counts as hidden, and so does an active one under an inactive
    // parent.
    bool Shown(const char* name) {
        GameObject* object = engine->FindObject(name);
        return object && object->ActiveInHierarchy();
    }
    std::string Text(const char* name) { return engine->FindObject(name)->GetComponent<Label>()->Text(); }
    // Takes health in the game's own portions, so the run ends as in play: 100 health at 10 damage
    // takes ten hits. It needs a damage above zero to finish.
    void LoseRun() {
        while (ThePlayer().Health() > 0) ThePlayer().DecreaseHealth(Manager().Damage());
    }
};

TEST_F(GameManagerTest, SceneStartBeginsARunThatTenTrapDeathsEnd) {
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(ThePlayer().Health(), 100);
    EXPECT_EQ(Manager().Damage(), 10);
    EXPECT_EQ(Waves().Wave(), 1);

    // Nine hits leave 100 - 9 × 10 = 10 health, so the run has to be still going just before the
    // tenth.
    for (int i = 0; i < 9; ++i) ThePlayer().DecreaseHealth(Manager().Damage());
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_FALSE(Shown("EndPopup"));
    ThePlayer().DecreaseHealth(Manager().Damage());
    EXPECT_EQ(Manager().GameState(), GameState::End);
    EXPECT_EQ(ThePlayer().Health(), 0);
    EXPECT_TRUE(Shown("EndPopup"));
}

TEST_F(GameManagerTest, StateIsEndBeforeGameOverHandlersRun) {
    // Starts as a value the handler should not see, so the test also fails if the handler is never
    // called.
    GameState seen = GameState::Waiting;
    const auto watching = Manager().OnGameOver.Subscribe([&] { seen = Manager().GameState(); });
    LoseRun();
    EXPECT_EQ(seen, GameState::End);
}

TEST_F(GameManagerTest, GodModeKeepsTheRunGoingAtZeroHealth) {
    DebugManager::GodModeOn = true;
    int gameOvers = 0;
    const auto counting = Manager().OnGameOver.Subscribe([&] { ++gameOvers; });
    ThePlayer().DecreaseHealth(100);
    // A hit at zero health is a case of its own: it must neither push health below zero nor raise
    // game over.
    ThePlayer().DecreaseHealth(10);
    EXPECT_EQ(ThePlayer().Health(), 0);
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(gameOvers, 0);
    EXPECT_FALSE(Shown("EndPopup"));
}

TEST_F(GameManagerTest, WaveEndShowsTheComingWaveThenStartsItAfterTheDelay) {
    Manager().GoNextWave();  // end of wave 1
    Manager().GoNextWave();  // as if wave 2 ended at once: two pauses run side by side
    EXPECT_EQ(Manager().GameState(), GameState::Pause);
    EXPECT_TRUE(Shown("WaveUI"));
    // The banner shows the current wave plus one. The wave number stays 1 until a pause ends, so
    // the second call shows 2 as well.
    EXPECT_EQ(Text("WaveText"), "WAVE 2");

    // The delay of 1.5 seconds is 90 frames at 60 a second, so after 89 the pause must still hold.
    Frames(89);
    EXPECT_EQ(Manager().GameState(), GameState::Pause);
    EXPECT_EQ(Waves().Wave(), 1);
    Frames(1);  // 1.5 s
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_FALSE(Shown("WaveUI"));
    EXPECT_EQ(Waves().Wave(), 3);  // each pause started its wave
}

TEST_F(GameManagerTest, AWavesEndWritesTheRecordedStepsToTheReplay) {
    ReplayHeader header;
    header.game = "test";
    header.scene = "Game";
    ReplayRecorder recorder(header);
    std::string error;
    ASSERT_TRUE(recorder.Open(dataDir / "run.replay", error)) << error;
    engine->SetRecorder(&recorder);
    // Gives the recorder an input to store, which is then looked for in the file.
    engine->GetInput().QueuePointer({PointerEvent::Type::Down, {100, 100}, 1});
    Frames(2);
    // Read before the wave ends, to show that the recorded steps are not in the file yet and that
    // GoNextWave is what writes them.
    const std::string before = dataDir.Read("run.replay");
    Manager().GoNextWave();
    const std::string after = dataDir.Read("run.replay");
    // The recorder is local to this test while the engine lives on in the fixture, so it is
    // detached before it goes out of scope.
    engine->SetRecorder(nullptr);
    EXPECT_EQ(before.find("\"step\""), std::string::npos) << before;
    EXPECT_NE(after.find("\"pointer\":\"down\""), std::string::npos) << after;
}

TEST_F(GameManagerTest, BannerAfterWaveThreeShowsFour) {
    for (int wave = 1; wave < 3; ++wave) {
        Manager().GoNextWave();
        // Waits out each pause, so the next wave's end does not overlap with it: two rounds lead
        // from wave 1 to wave 3.
        Seconds(GameManager::WAVE_DELAY);
    }
    ASSERT_EQ(Waves().Wave(), 3);
    Manager().GoNextWave();
    EXPECT_EQ(Text("WaveText"), "WAVE 4");
}

TEST_F(GameManagerTest, SettingsPopupDuringTheWavePause) {
    // Closing it resumes at once; the coming wave still starts when the pause ends.
    Manager().GoNextWave();
    Manager().PauseGame();
    // The popup and the wave pause share the one Pause state, so resuming ends it for both, while
    // the wait for the next wave goes on.
    Manager().ResumeGame();
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    Seconds(GameManager::WAVE_DELAY);
    EXPECT_EQ(Waves().Wave(), 2);

    // Opening it: the pause's end still sets Playing and starts the wave.
    Manager().GoNextWave();
    Manager().PauseGame();
    Seconds(GameManager::WAVE_DELAY);
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(Waves().Wave(), 3);
}

TEST_F(GameManagerTest, TheWavePauseFollowsTheTimeScale) {
    engine->SetTimeScale(5);
    Manager().GoNextWave();
    // At scale 5, 17 frames make 17 / 60 × 5 = 1.42 seconds of game time, just short of 1.5. The
    // 18th reaches it.
    Frames(17);
    EXPECT_EQ(Manager().GameState(), GameState::Pause);
    Frames(1);  // 0.3 s of real time
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
}

TEST_F(GameManagerTest, RestartAfterGameOverInWaveFiveStartsAFreshRun) {
    for (int wave = 1; wave < 5; ++wave) {
        Manager().GoNextWave();
        Seconds(GameManager::WAVE_DELAY);
    }
    ASSERT_EQ(Waves().Wave(), 5);
    // Gives the slime count a value other than zero, so that its reset by the restart can be seen.
    ThePlayer().SlimeCountUpdate(3);
    LoseRun();
    const uint32_t endedRun = Manager().RunNumber();

    int restarts = 0;
    GameState stateDuringRestart = GameState::Waiting;
    const auto watching = Manager().OnRestart.Subscribe([&] {
        ++restarts;
        stateDuringRestart = Manager().GameState();
    });
    Manager().RestartGame();
    EXPECT_EQ(restarts, 1);
    // The restart handlers run while the ended run's state still stands; Playing is set only after
    // them.
    EXPECT_EQ(stateDuringRestart, GameState::End);
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(Waves().Wave(), 1);
    EXPECT_EQ(ThePlayer().Health(), 100);
    EXPECT_EQ(ThePlayer().SlimeCount(), 0);
    EXPECT_FALSE(Shown("EndPopup"));
    EXPECT_GT(Manager().RunNumber(), endedRun);
}

// A finished run leaves End only through the restart.
TEST_F(GameManagerTest, SettingsPopupCannotReviveAFinishedRun) {
    LoseRun();
    Manager().PauseGame();
    EXPECT_EQ(Manager().GameState(), GameState::End);
    Manager().ResumeGame();
    EXPECT_EQ(Manager().GameState(), GameState::End);
    EXPECT_EQ(ThePlayer().Health(), 0);
}

TEST_F(GameManagerTest, AWavePauseStillWaitingWhenTheRunEndsDoesNothing) {
    // Leaves 10 health, so that a single hit can end the run while the wave pause is waiting.
    ThePlayer().DecreaseHealth(90);
    Manager().GoNextWave();
    ThePlayer().DecreaseHealth(10);  // the run ends during the pause
    ASSERT_EQ(Manager().GameState(), GameState::End);
    // Twice the delay is more than the wait needs, so unchanged values mean that its end was
    // ignored and not merely late.
    Seconds(GameManager::WAVE_DELAY * 2);
    EXPECT_EQ(Manager().GameState(), GameState::End);
    EXPECT_EQ(ThePlayer().Health(), 0);  // no heal
    EXPECT_TRUE(Shown("EndPopup"));     // not hidden
    EXPECT_EQ(Waves().Wave(), 1);
}

TEST_F(GameManagerTest, AWavePauseStillWaitingAtARestartDoesNotAdvanceTheNewRun) {
    // The wait begun here belongs to the first run, and the loss and restart both happen before it
    // is over. If it still counted, the new run would stand at wave 2.
    Manager().GoNextWave();
    LoseRun();
    Manager().RestartGame();
    // The new run's slimes would walk onto its traps meanwhile; this is about the wave pause.
    TrapTileHub::Instance->ClearTrapTile();
    Seconds(GameManager::WAVE_DELAY * 2);
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(Waves().Wave(), 1);
    EXPECT_EQ(ThePlayer().Health(), 100);
}

TEST_F(GameManagerTest, AnAbsentPlayerIsSkippedWithOneErrorLine) {
    engine->Destroy(ThePlayer().GetGameObject());
    // The destruction needs a frame to take effect before Player::Instance is null.
    Frames(1);
    ASSERT_EQ(Player::Instance, nullptr);
    // Drops earlier lines, so the count below covers the restart alone.
    log.Clear();
    Manager().RestartGame();
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(log.Count("Player is not registered", Log::Level::Error), 1);
}

TEST_F(GameManagerTest, RaisingOnStartWithoutSubscribersChangesNothing) {
    Manager().OnStart.Invoke();
    EXPECT_EQ(Manager().GameState(), GameState::Playing);
    EXPECT_EQ(ThePlayer().Health(), 100);
}

}  // namespace
