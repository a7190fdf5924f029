// Scene loads: by name, at the end of the frame or at once, replacing every object that does
// not survive loads, and refusing names no builder was registered for.
#include <gtest/gtest.h>

#include <memory>

#include "HookRecorder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneManager.h"

namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        engine.Scenes().Register("One", [this](Engine& e) {
            a = &AddRecorded(e, hooks, "A");
            AddRecorded(e, hooks, "B");
        });
        engine.Scenes().Register("Two", [this](Engine& e) { AddRecorded(e, hooks, "T"); });
    }
    // Loads scene One and runs its first frame, then forgets the hooks seen so far.
    void StartOne() {
        ASSERT_TRUE(engine.LoadSceneNow("One"));
        engine.StepFixed();
        hooks.clear();
    }

    TempDir dir;
    LogCapture log;
    HookLog hooks;  // outlives the engine, whose teardown still reports destroy hooks
    HookRecorder* a = nullptr;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
};

TEST_F(SceneManagerTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame) {
    StartOne();
    a->onUpdate = [](HookRecorder& self) {
        EXPECT_TRUE(self.GetEngine().LoadScene("Two"));
        EXPECT_EQ(self.GetEngine().ActiveScene()->Name(), "One");
    };
    engine.StepFixed();
    // The rest of the frame still belongs to the old scene; then it goes, and the new one
    // wakes. It starts in the next frame.
    EXPECT_EQ(hooks, (HookLog{"A.Update", "B.Update", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy",
                              "T.Awake", "T.OnEnable"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "Two");
    EXPECT_EQ(engine.FindObject("A"), nullptr);
    hooks.clear();
    engine.StepFixed();
    EXPECT_EQ(hooks, (HookLog{"T.Start", "T.Update"}));
}

TEST_F(SceneManagerTest, LoadSceneOutsideAFrameLoadsAtTheEndOfTheNextFrame) {
    StartOne();
    EXPECT_TRUE(engine.LoadScene("Two"));
    EXPECT_EQ(engine.ActiveScene()->Name(), "One");
    EXPECT_TRUE(hooks.empty());
    engine.StepFixed();
    EXPECT_EQ(hooks, (HookLog{"A.Update", "B.Update", "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy",
                              "T.Awake", "T.OnEnable"}));
}

TEST_F(SceneManagerTest, LoadSceneNowReplacesTheSceneAtOnce) {
    StartOne();
    const uint32_t firstLoad = engine.ActiveScene()->LoadNumber();
    ASSERT_TRUE(engine.LoadSceneNow("One"));
    EXPECT_EQ(hooks, (HookLog{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "A.Awake", "A.OnEnable",
                              "B.Awake", "B.OnEnable"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "One");
    // A second load of the same scene is told apart from the first.
    EXPECT_NE(engine.ActiveScene()->LoadNumber(), firstLoad);
    EXPECT_EQ(engine.Objects().size(), 2u);
}

TEST_F(SceneManagerTest, AnUnknownSceneIsRefusedWithOneErrorAndNothingChanges) {
    StartOne();
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_FALSE(engine.LoadSceneNow("Nowhere"));
    EXPECT_EQ(log.Count("Scene 'Nowhere' couldn't be loaded because it is not registered", Log::Level::Error), 2);
    EXPECT_EQ(log.ErrorCount(), 2);
    engine.StepFixed();
    EXPECT_EQ(hooks, (HookLog{"A.Update", "B.Update"}));
    EXPECT_EQ(engine.ActiveScene()->Name(), "One");
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveLoadsKeepRunningInTheNextScene) {
    HookRecorder* keeperChild = nullptr;
    engine.Scenes().Register("Keep", [&](Engine& e) {
        HookRecorder& keeper = AddRecorded(e, hooks, "K");
        keeperChild = &AddRecorded(e, hooks, "KC", &keeper.GetTransform());
        // Marking a child keeps its whole tree, from the root.
        keeperChild->onAwake = [](HookRecorder& self) { self.GetEngine().DontDestroyOnLoad(self.GetGameObject()); };
        AddRecorded(e, hooks, "L");
    });
    ASSERT_TRUE(engine.LoadSceneNow("Keep"));
    engine.StepFixed();
    const ObjectHandle keeperHandle = keeperChild->GetGameObject().Handle();
    hooks.clear();

    engine.LoadScene("Two");
    engine.StepFixed();
    EXPECT_EQ(hooks, (HookLog{"K.Update", "KC.Update", "L.Update", "L.OnDisable", "L.OnDestroy", "T.Awake",
                              "T.OnEnable"}));
    ASSERT_NE(engine.Resolve(keeperHandle), nullptr);
    EXPECT_TRUE(keeperChild->GetGameObject().GetScene()->IsPersistent());
    EXPECT_TRUE(engine.FindObject("K")->GetScene()->IsPersistent());
    hooks.clear();
    engine.StepFixed();
    EXPECT_EQ(hooks, (HookLog{"T.Start", "K.Update", "KC.Update", "T.Update"}));
}

TEST_F(SceneManagerTest, ADestructionAskedForBeforeALoadIsCarriedOut) {
    HookRecorder* keeper = nullptr;
    engine.Scenes().Register("Keep", [&](Engine& e) {
        keeper = &AddRecorded(e, hooks, "K");
        e.DontDestroyOnLoad(keeper->GetGameObject());
    });
    ASSERT_TRUE(engine.LoadSceneNow("Keep"));
    engine.StepFixed();
    hooks.clear();

    engine.Destroy(keeper->GetGameObject());
    ASSERT_TRUE(engine.LoadSceneNow("Two"));
    engine.StepFixed();
    EXPECT_EQ(hooks, (HookLog{"K.OnDisable", "K.OnDestroy", "T.Awake", "T.OnEnable", "T.Start", "T.Update"}));
    EXPECT_EQ(engine.FindObject("K"), nullptr);
    EXPECT_EQ(engine.Objects().size(), 1u);
}

TEST_F(SceneManagerTest, ABuilderThatThrowsLeavesTheEngineUsable) {
    engine.Scenes().Register("Broken", [](Engine&) { throw AssetError("assets/broken.json: /x: missing"); });
    EXPECT_THROW(engine.LoadSceneNow("Broken"), AssetError);
    // Objects made afterwards wake at once, as outside any scene build.
    AddRecorded(engine, hooks, "Late");
    EXPECT_EQ(hooks, (HookLog{"Late.Awake", "Late.OnEnable"}));
}

}  // namespace
