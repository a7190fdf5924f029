// The player's ×2: its button doubles the lane's time scale and lights up, it combines with the
// debug ×5 by multiplying, and a restart or going home to the title puts the game back at
// normal speed, unless the player keeps it: then it stays for the next run and session.
#include <gtest/gtest.h>

#include "core/ComfortSettings.h"
#include "core/FastForward.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "support/GameFixture.h"
#include "ui/FastButton.h"

namespace {

// Presses the two speed buttons in the running game and compares the FastForward switch, the
// button's light and the engine's time scale. Both buttons act on that one time scale, so
// switching one off has to leave the other's factor in place. SetUp starts the scene first,
// because the switch and its button exist only there.
class FastForwardTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
    }
    // Finds the button again on each call and does not check for null, so it works only while the
    // game scene is loaded.
    bool Lit() { return engine->FindObject("FastButton")->GetComponent<FastButton>()->Lit(); }
};

TEST_F(FastForwardTest, TheButtonTogglesTwiceTheSpeedAndLightsUpWhileOn) {
    EXPECT_FALSE(FastForward::Instance->IsOn());
    EXPECT_FALSE(Lit());
    Press("FastButton");
    EXPECT_TRUE(FastForward::Instance->IsOn());
    EXPECT_TRUE(Lit());
    EXPECT_FLOAT_EQ(engine->TimeScale(), 2);
    const double before = engine->GetTime().time;
    Frames(60);
    EXPECT_NEAR(engine->GetTime().time - before, 2.0, 1e-6);  // two seconds of lane in one
    Press("FastButton");
    EXPECT_FALSE(Lit());
    EXPECT_FLOAT_EQ(engine->TimeScale(), 1);
}

TEST_F(FastForwardTest, ItMultipliesWithTheDebugSpeedUpInEitherOrder) {
    struct Case {
        const char* what;
        std::vector<const char*> presses;
        float scale;
    };
    // Both orders give 1 × 2 × 5 = 10. A second press of FastButton takes out only its own factor,
    // 10 / 2 = 5.
    for (const Case& c : {Case{"x2 then x5", {"FastButton", "SpeedUpButton"}, 10},
                          Case{"x5 then x2", {"SpeedUpButton", "FastButton"}, 10},
                          Case{"x5, x2 on and off", {"SpeedUpButton", "FastButton", "FastButton"}, 5},
                          Case{"x2 on, x5, x2 off", {"FastButton", "SpeedUpButton", "FastButton"}, 5}}) {
        SCOPED_TRACE(c.what);
        // The cases share one scene, so the time scale and the switch are both put back before the
        // presses.
        engine->SetTimeScale(1);
        FastForward::Instance->Set(false);
        for (const char* name : c.presses) Press(name);
        EXPECT_FLOAT_EQ(engine->TimeScale(), c.scale);
    }
}

TEST_F(FastForwardTest, ARestartAndTheWayHomeGoBackToNormalSpeed) {
    Press("FastButton");
    GameManager::Instance->RestartGame();
    EXPECT_FALSE(FastForward::Instance->IsOn());
    EXPECT_FALSE(Lit());
    EXPECT_FLOAT_EQ(engine->TimeScale(), 1);

    Press("FastButton");
    Press("HomeButton");
    // The scene change is not immediate, so frames have to pass before the title is the active
    // scene.
    Frames(2);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Title");
    EXPECT_EQ(FastForward::Instance, nullptr);
    EXPECT_FLOAT_EQ(engine->TimeScale(), 1);
}

// Kept (the player's REMEMBER ×2), the ×2 left on is on in the next run and, stored at the
// switch, in the next session; left off, the next session starts at normal speed.
TEST_F(FastForwardTest, KeptTheX2IsAsThePlayerLeftItInTheNextRunAndSession) {
    ComfortSettings::Current.keepFast = true;
    Press("FastButton");
    GameManager::Instance->RestartGame();
    EXPECT_TRUE(FastForward::Instance->IsOn());
    EXPECT_FLOAT_EQ(engine->TimeScale(), 2);

    for (const bool leftOn : {true, false}) {
        SCOPED_TRACE(leftOn ? "left on" : "left off");
        if (FastForward::Instance->IsOn() != leftOn) Press("FastButton");
        engine.reset();  // the session ends without a flush of its own
        StartScene();
        EXPECT_EQ(FastForward::Instance->IsOn(), leftOn);
        EXPECT_EQ(Lit(), leftOn);
        EXPECT_FLOAT_EQ(engine->TimeScale(), leftOn ? 2 : 1);
    }
}

}  // namespace
