// The health gauge as a player sees it: its fill, the crying slime and the alarm marker.
#include "ui/HealthBar.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/GameFixture.h"

namespace {

class HealthBarTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
    }
    HealthBar& Bar() { return *engine->FindComponent<HealthBar>(); }
    float Fill() { return engine->FindObject("GaugeFill")->GetComponent<Image>()->fillAmount; }
    bool Shown(const char* name) { return engine->FindObject(name)->ActiveSelf(); }
    float AlarmX() { return engine->FindObject("Alarm")->GetComponent<RectTransform>()->anchoredPosition.x; }
    Player& ThePlayer() { return *Player::Instance; }
};

TEST_F(HealthBarTest, ARunStartsWithAFullGaugeAndNoWarning) {
    EXPECT_FLOAT_EQ(Fill(), 1);
    EXPECT_FALSE(Shown("CrySlime"));
    EXPECT_FALSE(Shown("Alarm"));
    EXPECT_GT(Bar().Width(), 0);
}

TEST_F(HealthBarTest, ALossFillsToTheShareAndFlashesBothWarningsForTheirTimes) {
    const float alarmY = engine->FindObject("Alarm")->GetComponent<RectTransform>()->anchoredPosition.y;
    ThePlayer().DecreaseHealth(25);
    EXPECT_FLOAT_EQ(Fill(), 0.75f);
    EXPECT_TRUE(Shown("CrySlime"));
    EXPECT_TRUE(Shown("Alarm"));
    EXPECT_NEAR(AlarmX(), 0.25f * Bar().Width(), 1e-3);
    EXPECT_FLOAT_EQ(engine->FindObject("Alarm")->GetComponent<RectTransform>()->anchoredPosition.y, alarmY);
    Seconds(0.25);
    EXPECT_FALSE(Shown("CrySlime"));
    EXPECT_TRUE(Shown("Alarm"));
    Seconds(0.1);
    EXPECT_FALSE(Shown("Alarm"));
}

TEST_F(HealthBarTest, ASecondLossDuringTheWarningMovesTheGaugeButNotTheAlarmOrItsEnd) {
    ThePlayer().DecreaseHealth(25);
    const float firstX = AlarmX();
    Seconds(0.1);
    ThePlayer().DecreaseHealth(25);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_FLOAT_EQ(AlarmX(), firstX);
    Seconds(0.12);  // 0.22 s after the first loss
    EXPECT_FALSE(Shown("CrySlime"));
    Seconds(0.1);
    EXPECT_FALSE(Shown("Alarm"));
}

TEST_F(HealthBarTest, ALethalLossEmptiesTheGaugeWithTheAlarmAtItsLeftEnd) {
    ThePlayer().DecreaseHealth(100);
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::End);
    EXPECT_FLOAT_EQ(Fill(), 0);
    EXPECT_NEAR(AlarmX(), -0.5f * Bar().Width(), 1e-3);
}

TEST_F(HealthBarTest, AHealRefillsWithoutAWarningAndARestartFillsItAgain) {
    ThePlayer().DecreaseHealth(50);
    Seconds(0.5);
    ThePlayer().RecoverHealth(20);
    EXPECT_FLOAT_EQ(Fill(), 0.7f);
    EXPECT_FALSE(Shown("CrySlime"));
    EXPECT_FALSE(Shown("Alarm"));
    ThePlayer().DecreaseHealth(100);
    GameManager::Instance->RestartGame();
    EXPECT_FLOAT_EQ(Fill(), 1);
}

}  // namespace
