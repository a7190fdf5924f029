// Camera and screen fitting: the viewport and the UI panel follow the screen's shape every
// frame, a minimised window leaves them as they were, and the camera's world box is measured
// once at start.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "camera/CameraInfo.h"
#include "camera/CameraRenderSetter.h"
#include "camera/CameraResolution.h"
#include "camera/CanvasResolution.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {

// Builds a one-scene engine with a camera and a canvas, changes the screen size between fixed
// steps, and reads back the viewport, the panel's scale and the measured world box. Start has to
// come first in each test, because it creates the engine and fills the camera, info and panel
// pointers. Those point into the scene, so they are of no use once TearDown has reset the engine.
// Viewport values are fractions of the screen, while the camera's box is in world units.
class CameraFittingTest : public ::testing::Test {
protected:
    // A camera with the fitting components at `cameraPosition` and a canvas whose root panel
    // is scaled by the canvas fitting, on a screen of `width` × `height`.
    void Start(int32_t width, int32_t height, float orthographicSize = 5, Vec3 cameraPosition = {0, 0, -10}) {
        engine = std::make_unique<Engine>(EngineDef{0, dir.Path(), {}, 1.0 / 60, false});
        // Set before the scene loads and steps, because the camera's box is measured from the size
        // found at start.
        engine->GetScreen() = {width, height};
        // The builder is handed to the scene registry, so it takes copies of the size and position
        // instead of references to this call's parameters.
        engine->Scenes().Register("Fit", [&, orthographicSize, cameraPosition](Engine& e) {
            GameObject& object = e.CreateObject("Main Camera");
            object.tag = "MainCamera";
            object.transform.localPosition = cameraPosition;
            camera = &object.AddComponent<Camera>();
            camera->orthographicSize = orthographicSize;
            // Any colour but black, so that the later check for black bars proves that a component
            // changed it.
            camera->clearColor = {0.3f, 0.6f, 0.9f, 1};
            object.AddComponent<CameraResolution>();
            object.AddComponent<CameraRenderSetter>();
            info = &object.AddComponent<CameraInfo>();

            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            auto& canvasRect = canvas.AddComponent<RectTransform>();
            panel = &e.CreateObject("SafeArea", &canvas.transform);
            panel->AddComponent<RectTransform>().Stretch();
            panel->AddComponent<CanvasResolution>(&canvasRect);
        });
        ASSERT_TRUE(engine->LoadSceneNow("Fit"));
        // One step lets the components start and fit, so a test finds a fitted viewport as soon as
        // Start returns.
        engine->StepFixed();
    }
    void TearDown() override { engine.reset(); }

    // Declared before the engine and so destroyed after it: the engine was given this folder's
    // path.
    TempDir dir;
    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
    CameraInfo* info = nullptr;
    GameObject* panel = nullptr;
};

void ExpectViewport(const Rect& r, float x, float y, float width, float height, float tolerance) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, width, tolerance);
    EXPECT_NEAR(r.height, height, tolerance);
}

TEST_F(CameraFittingTest, ViewportAndPanelFollowTheScreenShape) {
    struct Case {
        int32_t width, height;
        float x, y, w, h, scale;
    };
    // The target shape is 2315 / 1070 = 2.16355. A wider screen gets bars at the sides: 2560 /
    // 1080 = 2.37037, so the width is 2.16355 / 2.37037 = 0.91275 and x is half of the rest,
    // 0.04363. A narrower one gets them above and below: 1920 / 1080 = 1.77778 gives the height
    // 0.82169 and y 0.08915. The panel's scale equals the viewport's width, so it stays 1 on
    // narrow screens.
    const Case cases[] = {
        {2340, 1080, 0.00072f, 0, 0.99856f, 1, 0.99856f},
        {2560, 1080, 0.04363f, 0, 0.91275f, 1, 0.91275f},
        {1920, 1080, 0, 0.08915f, 1, 0.82169f, 1},
        {1080, 1920, 0, 0.37001f, 1, 0.25999f, 1},
        {1080, 2340, 0, 0.39334f, 1, 0.21332f, 1},
    };
    // This size is not among the cases, so the first case too has to show a change.
    Start(1600, 740);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine->GetScreen() = {c.width, c.height};
        engine->StepFixed();  // both recompute every frame: a new screen size shows in the next frame
        ExpectViewport(camera->rect, c.x, c.y, c.w, c.h, 1e-5f);
        EXPECT_NEAR(panel->transform.localScale.x, c.scale, 1e-5f);
        EXPECT_NEAR(panel->transform.localScale.y, c.scale, 1e-5f);
        EXPECT_EQ(panel->transform.localScale.z, 1);
        EXPECT_EQ(camera->clearColor, (Rgba{0, 0, 0, 1}));  // the bars are black
    }
}

TEST_F(CameraFittingTest, AScreenOfExactlyTheRatioUsesTheWholeScreen) {
    Start(2315, 1070);  // 2315 / 1070 is the target shape in single precision
    ExpectViewport(camera->rect, 0, 0, 1, 1, 1e-6f);
    EXPECT_NEAR(panel->transform.localScale.x, 1, 1e-6f);
}

TEST_F(CameraFittingTest, AnEmptyScreenKeepsTheLastFitAndNeverGoesNaN) {
    Start(2560, 1080);
    const Rect fitted = camera->rect;
    const Vec3 scale = panel->transform.localScale;
    // A zero in either side would make the screen's ratio zero, infinite or NaN, so each
    // combination is tried.
    for (const Screen empty : {Screen{0, 0}, Screen{2560, 0}, Screen{0, 1080}}) {
        SCOPED_TRACE(std::to_string(empty.width) + " x " + std::to_string(empty.height));
        engine->GetScreen() = empty;
        engine->StepFixed();
        // Compared exactly, since the old fit has to stay untouched rather than come out nearly
        // the same.
        EXPECT_EQ(camera->rect, fitted);
        EXPECT_EQ(panel->transform.localScale, scale);
    }
    engine->GetScreen() = {1920, 1080};
    engine->StepFixed();
    ExpectViewport(camera->rect, 0, 0.08915f, 1, 0.82169f, 1e-5f);
}

TEST_F(CameraFittingTest, CameraInfoMeasuresTheVisibleWorldOnce) {
    Start(1080, 1920, 5, {3, 4, -10});
    ASSERT_EQ(CameraInfo::Instance, info);
    EXPECT_FLOAT_EQ(info->CameraHeight(), 10);
    // The height is twice the orthographic size, 2 × 5 = 10, and the width is 10 × 1080 / 1920 =
    // 5.625. That is the shape of the whole screen, not of the viewport between the bars.
    EXPECT_NEAR(info->BoundsSize().x, 5.625f, 1e-6f);
    EXPECT_FLOAT_EQ(info->BoundsSize().y, 10);
    EXPECT_FLOAT_EQ(info->BoundsSize().z, 1);

    // Before any GetCameraPosInXYPlane the box sits where the camera stood at start.
    info->GetTransform().localPosition = {7, -2, -10};
    Bounds box = info->GetBounds();
    // The centre takes x and y from the camera and drops its z of -10, so the box lies in the
    // plane z = 0.
    EXPECT_EQ(box.center, (Vec3{3, 4, 0}));
    EXPECT_NEAR(box.size.x, 5.625f, 1e-6f);
    // After it, the box follows the current position; a later zoom or screen change does not.
    EXPECT_EQ(info->GetCameraPosInXYPlane(), (Vec3{7, -2, 0}));
    camera->orthographicSize = 8;
    engine->GetScreen() = {2340, 1080};
    engine->StepFixed();
    box = info->GetBounds();
    EXPECT_EQ(box.center, (Vec3{7, -2, 0}));
    // A fresh measurement with the new size of 8 would give 16 here.
    EXPECT_FLOAT_EQ(box.size.y, 10);
}

TEST_F(CameraFittingTest, CameraInfoStartedOnAnEmptyScreenMeasuresWhenTheScreenComesBack) {
    Start(0, 0);
    EXPECT_FALSE(info->Measured());
    // With no screen to measure, the box must still hold finite numbers for callers that ask
    // early.
    EXPECT_TRUE(std::isfinite(info->GetBounds().size.x));
    engine->GetScreen() = {1080, 1920};
    // The measurement missed at start is made up for in the first step that has a real screen.
    engine->StepFixed();
    ASSERT_TRUE(info->Measured());
    EXPECT_NEAR(info->BoundsSize().x, 5.625f, 1e-6f);
}

TEST_F(CameraFittingTest, SpritesOverlapByHeight) {
    Start(2340, 1080);
    EXPECT_EQ(camera->transparencySortMode, TransparencySortMode::CustomAxis);
    // Sprites are ordered along the y axis instead of by their depth from the camera.
    EXPECT_EQ(camera->transparencySortAxis, (Vec3{0, 1, 0}));
}

TEST_F(CameraFittingTest, CameraInfoIsAbsentOnceDestroyed) {
    Start(2340, 1080);
    engine->Destroy(camera->GetGameObject());
    // The step lets the destruction finish; after it the static pointer must not refer to the dead
    // component.
    engine->StepFixed();
    EXPECT_EQ(CameraInfo::Instance, nullptr);
}

}  // namespace
