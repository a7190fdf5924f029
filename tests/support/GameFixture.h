// A game scene on an engine of its own, with the real assets and a temporary data
// directory, stepped frame by frame with the fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/GameAssets.h"
#include "support/TempDir.h"

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the engine and loads `scene` (the game scene by default), then runs one frame
    // so that every component has started.
    void StartScene(const char* scene = "Game");
    void Frames(int count);
    void Seconds(double seconds);  // real seconds, in fixed frames
    // Presses the button on the object named `name`, as the QA `click` does; fails the test
    // when there is none or it cannot be pressed now.
    void Press(const char* name);

    TempDir dataDir;
    LogCapture log;
    GameAssets assets;
    std::unique_ptr<Engine> engine;
};
