// An engine of its own with the three fake SDKs installed and a temporary data directory; a
// scene "Analytics" holds whatever the test puts in `build`. The fixed clock steps frames.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/sdk/FakeAdSdk.h"
#include "platform/sdk/FakeAttributionSdk.h"
#include "platform/sdk/FakeSocialSdk.h"
#include "platform/sdk/SdkRegistry.h"
#include "support/TempDir.h"

class AnalyticsFixture : public ::testing::Test {
protected:
    void TearDown() override { engine.reset(); }

    // A new engine (a new application run) on the same data directory, with the scene loaded
    // and one frame run.
    void Run(std::function<void(Engine&)> build) {
        engine.reset();
        EngineDef def;
        def.dataDirectory = dir.Path();
        engine = std::make_unique<Engine>(def);
        engine->Scenes().Register("Analytics", std::move(build));
        ASSERT_TRUE(engine->LoadSceneNow("Analytics"));
        engine->StepFixed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->StepFixed();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds * 60 - 1e-6))); }
    Preferences& Store() { return engine->GetPreferences(); }

    TempDir dir;
    LogCapture log;
    FakeAttributionSdk attribution;
    FakeSocialSdk social;
    FakeAdSdk ad;
    ScopedSdks sdks{&attribution, &social, &ad};
    std::unique_ptr<Engine> engine;
};
