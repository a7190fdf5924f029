/*
 * Gives each test the real assets and default settings, and each StartScene call a new engine with
 * a fixed seed. Frames, Seconds and Press work on that engine, so StartScene comes first. Settings
 * are static, so they are reset both before and after a test.
 */
#include "support/GameFixture.h"

#include <cmath>

#include "core/ComfortSettings.h"
#include "core/DebugManager.h"
#include "core/PlaySettings.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "scenes/Scenes.h"

void GameFixture::SetUp() {
    DebugManager::GodModeOn = false;
    PlaySettings::Current = PlaySettings::Classic();
    ComfortSettings::Current = ComfortSettings::Classic();
    assets = GameAssets::Load(SLIMELANE_TEST_ASSETS);
}

void GameFixture::TearDown() {
    engine.reset();
    DebugManager::GodModeOn = false;
    PlaySettings::Current = PlaySettings::Classic();
    ComfortSettings::Current = ComfortSettings::Classic();
}

void GameFixture::StartScene(const char* scene) {
    EngineDef def;
    def.dataDirectory = dataDir.Path();
    def.seed = 1;
    def.assetDirectory = SLIMELANE_TEST_ASSETS;
    engine = std::make_unique<Engine>(def);
    engine->LoadMedia();
    Scenes::RegisterAll(*engine, assets);
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    engine->StepFixed();
}

void GameFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) engine->StepFixed();
}

void GameFixture::Seconds(double seconds) {
    // Rounds up to whole frames: at 60 a second, 0.51 s is 30.6 steps and runs 31. The small
    // subtraction keeps a quotient such as 30.0000000001 at 30.
    Frames(static_cast<int>(std::ceil(seconds / engine->FixedStep() - 1e-6)));
}

void GameFixture::Press(const char* name) {
    GameObject* object = engine->FindObject(name);
    ASSERT_NE(object, nullptr) << name;
    ASSERT_TRUE(object->GetComponent<Button>()->Press()) << name;
}
