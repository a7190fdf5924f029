// The health gauge as a player sees it: its fill, the crying slime and the alarm marker.
#include "ui/HealthBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "scenes/Scenes.h"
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
    Rect ScreenRect(const char* name) { return engine->FindObject(name)->GetComponent<RectTransform>()->ScreenRect(); }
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

// Where a player sees the alarm: on the screen, centred on the right end of what is left of
// the gauge, whatever the health.
TEST_F(HealthBarTest, TheAlarmShowsAtTheRightEndOfTheRemainingGaugeAtEveryHealth) {
    struct Case {
        int32_t loss;
        float share;
    };
    const Case cases[] = {{1, 0.99f}, {20, 0.8f}, {50, 0.5f}, {75, 0.25f}, {99, 0.01f}, {100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("a loss of " + std::to_string(c.loss));
        ThePlayer().RecoverHealth(100);
        Seconds(0.4);  // the last warning is over, so this loss places the alarm anew
        ThePlayer().DecreaseHealth(c.loss);
        Frames(1);
        ASSERT_TRUE(Shown("Alarm"));
        EXPECT_FLOAT_EQ(Fill(), c.share);
        const Rect gauge = ScreenRect("GaugeFill");
        const Rect alarm = ScreenRect("Alarm");
        EXPECT_NEAR(alarm.Center().x, gauge.x + c.share * gauge.width, 0.5f);
        EXPECT_NEAR(alarm.Center().y, gauge.Center().y, 0.5f);
    }
    EXPECT_EQ(GameManager::Instance->GameState(), GameState::End);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The health number and the alarm never cover each other: at every health a loss leaves, as
// the alarm shows, and when a second loss comes while it still shows where the first put it.
// The number stays on the gauge and at its place in the layout while the alarm is clear of it.
TEST_F(HealthBarTest, TheHealthNumberAndTheAlarmNeverCoverEachOther) {
    struct Case {
        int32_t health;      // after the loss
        int32_t secondLoss;  // 0.1 s later, while the alarm still shows
    };
    const Case cases[] = {{99, 0},  {90, 0},  {80, 0},  {70, 0}, {66, 0}, {60, 0}, {55, 0}, {51, 0},
                          {50, 0},  {49, 0},  {45, 0},  {40, 0}, {34, 0}, {30, 0}, {20, 0}, {10, 0},
                          {1, 0},   {60, 10}, {55, 5},  {52, 4}, {45, 5}, {40, 30}};
    const Rect rest = ScreenRect("HealthNumber");
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + ", then a loss of " + std::to_string(c.secondLoss));
        ThePlayer().RecoverHealth(100);
        Seconds(0.4);  // the last warning is over
        ThePlayer().DecreaseHealth(100 - c.health);
        Frames(1);
        ASSERT_TRUE(Shown("Alarm"));
        if (c.secondLoss > 0) {
            Seconds(0.1);
            ThePlayer().DecreaseHealth(c.secondLoss);
            Frames(1);
            ASSERT_TRUE(Shown("Alarm"));
        }
        const Rect number = ScreenRect("HealthNumber");
        const Rect alarm = ScreenRect("Alarm");
        EXPECT_FALSE(Overlap(number, alarm)) << "number at x " << number.x << ".." << number.x + number.width
                                             << ", alarm at x " << alarm.x << ".." << alarm.x + alarm.width;
        const Rect gauge = ScreenRect("GaugeBack");
        EXPECT_GE(number.x, gauge.x);
        EXPECT_LE(number.x + number.width, gauge.x + gauge.width);
        const float margin = 0.1f * rest.width;  // more than the gap the number keeps
        if (!Overlap({rest.x - margin, rest.y, rest.width + 2 * margin, rest.height}, alarm)) {
            EXPECT_FLOAT_EQ(number.x, rest.x);
        }
        Seconds(0.4);  // the alarm has gone: the number is clear of where the next loss shows it
        ASSERT_FALSE(Shown("Alarm"));
        ThePlayer().DecreaseHealth(1);
        Frames(1);
        EXPECT_FALSE(Overlap(ScreenRect("HealthNumber"), ScreenRect("Alarm")));
    }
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

// Every change of health, a gain as much as a loss, makes the bar pop: it swells and settles
// back to its size within a third of a second.
TEST_F(HealthBarTest, EveryLossAndGainPopsTheBar) {
    struct Case {
        const char* change;
        int32_t amount;  // negative: a loss
    };
    const Case cases[] = {{"a loss", -30}, {"a heal", 10}, {"a small heal", 1}, {"a small loss", -1},
                          {"the lethal loss", -100}};
    const Transform& bar = engine->FindObject("HealthBar")->transform;
    Seconds(0.5);  // the pop of the bar's first showing is over
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ASSERT_FLOAT_EQ(bar.localScale.x, 1);
        if (c.amount < 0) ThePlayer().DecreaseHealth(-c.amount);
        else ThePlayer().RecoverHealth(c.amount);
        float largest = 1;
        for (int frame = 0; frame < 24; ++frame) {
            Frames(1);
            largest = std::max(largest, bar.localScale.x);
        }
        EXPECT_GT(largest, 1.03f);
        EXPECT_FLOAT_EQ(bar.localScale.x, 1);
        EXPECT_FLOAT_EQ(bar.localScale.y, 1);
    }
}

// The game scene drawn offscreen by the software renderer, as a screenshot shows it.
class HealthBarDrawnTest : public GameFixture {
protected:
    static constexpr int WIDTH = 1170, HEIGHT = 540;
    void SetUp() override {
        GameFixture::SetUp();
        EngineDef def;
        def.dataDirectory = dataDir.Path();
        def.seed = 1;
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        engine = std::make_unique<Engine>(def);
        std::string error;
        backend = SdlOffscreenBackend::Create(WIDTH, HEIGHT, std::filesystem::path(SLIMELANE_TEST_ASSETS) / "fonts",
                                              error);
        ASSERT_TRUE(backend) << error;
        engine->SetBackend(backend.get());
        engine->LoadMedia();
        Scenes::RegisterAll(*engine, assets);
        ASSERT_TRUE(engine->LoadSceneNow("Game"));
        Frames(2);
    }
    void TearDown() override {
        engine.reset();  // objects go before the backend that drew them
        backend.reset();
        GameFixture::TearDown();
    }
    // The pixel at the centre of the named element, as 0xRRGGBB.
    uint32_t PixelAtCentreOf(const char* name) {
        const Vec2 centre = engine->FindObject(name)->GetComponent<RectTransform>()->ScreenRect().Center();
        return backend->PixelAt(static_cast<int>(centre.x), HEIGHT - 1 - static_cast<int>(centre.y));
    }
    std::unique_ptr<SdlOffscreenBackend> backend;
};

// The alarm is red; what lies under its centre at a lethal hit (the crying face, the empty
// gauge) is not. Drawn over them, its centre shows red, dimmed by the end popup's background.
TEST_F(HealthBarDrawnTest, TheAlarmOfALethalHitIsDrawnOverTheCryingFace) {
    Player::Instance->DecreaseHealth(100);
    Frames(1);
    ASSERT_TRUE(engine->FindObject("Alarm")->ActiveSelf());
    ASSERT_TRUE(engine->FindObject("CrySlime")->ActiveSelf());
    const uint32_t pixel = PixelAtCentreOf("Alarm");
    const int red = static_cast<int>(pixel >> 16), green = static_cast<int>((pixel >> 8) & 0xff),
              blue = static_cast<int>(pixel & 0xff);
    EXPECT_GT(red, 80) << std::hex << pixel;
    EXPECT_LT(green, red / 2) << std::hex << pixel;
    EXPECT_LT(blue, red / 2) << std::hex << pixel;
}

}  // namespace
