// A small scene of the test's own on an engine with the real media (sprites, clips), stepped
// with the fixed clock; shared by the effects, UI kit and builder tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/anim/Clip.h"
#include "platform/anim/ClipLibrary.h"
#include "support/TempDir.h"

class FxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        EngineDef def;
        def.dataDirectory = dataDir.Path();
        def.seed = 7;
        def.assetDirectory = SLIMELANE_TEST_ASSETS;
        engine = std::make_unique<Engine>(def);
        engine->LoadMedia();
    }
    void TearDown() override { engine.reset(); }

    // Loads a scene made by `build` and runs one frame, so that every component has started.
    void Scene(std::function<void(Engine&)> build, const std::string& name = "FxTest") {
        engine->Scenes().Register(name, [build](Engine& e) { build(e); });
        ASSERT_TRUE(engine->LoadSceneNow(name));
        engine->StepFixed();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->StepFixed();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / engine->FixedStep() - 1e-6))); }
    double Now() const { return engine->GetTime().time; }

    // A clip of the test's own (no tracks) of that length.
    const Clip* TestClip(const std::string& name, float length) {
        Clip clip;
        clip.name = name;
        clip.key = "test/" + name + std::to_string(length);
        clip.length = length;
        return &engine->Animations().Add(std::move(clip));
    }

    TempDir dataDir;
    LogCapture log;
    std::unique_ptr<Engine> engine;
};
