// The debug buttons and the god-mode switch.
#include <gtest/gtest.h>

#include "core/DebugManager.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"

namespace {

// Presses the debug buttons by object name in the running game and reads the effect from the
// player, the game manager and the engine's time scale. SetUp starts the scene before each test,
// because Player and GameManager are reached through their Instance pointers.
class DebugControlsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
    }
};

TEST_F(DebugControlsTest, HealthButtonCostsOnePointThroughTheNormalPath) {
    // Leaves 100 - 97 = 3 health. The subscription comes afterwards, so only the button's own
    // point is counted.
    Player::Instance->DecreaseHealth(97);
    int decreased = 0;
    const auto counting = Player::Instance->OnHealthDecreased.Subscribe([&] { ++decreased; });
    Press("HealthDebugButton");
    EXPECT_EQ(Player::Instance->Health(), 2);
    EXPECT_EQ(decreased, 1);
}

TEST_F(DebugControlsTest, HealthButtonAtOneEndsTheRunAndAgainAtZeroCallsGameOverAgain) {
    Player::Instance->DecreaseHealth(99);
    int gameOvers = 0;
    const auto counting = GameManager::Instance->OnGameOver.Subscribe([&] { ++gameOvers; });
    Press("HealthDebugButton");
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::End);
    Press("HealthDebugButton");
    EXPECT_EQ(Player::Instance->Health(), 0);
    EXPECT_EQ(gameOvers, 2);
}

TEST_F(DebugControlsTest, GodModeAtZeroHealthKeepsPlaying) {
    // Has to be on before the damage, since reaching zero would otherwise end the run at once.
    DebugManager::GodModeOn = true;
    Player::Instance->DecreaseHealth(100);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
}

TEST_F(DebugControlsTest, SpeedButtonMakesTheWavePauseLastAFifth) {
    Press("SpeedUpButton");
    EXPECT_FLOAT_EQ(engine->TimeScale(), 5.0f);
    GameManager::Instance->GoNextWave();
    // The wave delay of 1.5 seconds runs on scaled time, so it takes 1.5 / 5 = 0.3 seconds here.
    Seconds(0.3);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::Playing);
    EXPECT_FLOAT_EQ(engine->TimeScale(), 5.0f);  // stays until the application ends
}

}  // namespace
