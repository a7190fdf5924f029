// Decorations: where a group enters the view for a few headings, how many pieces show, the
// periods in game time, the spawner across scene loads and without the game camera, and the
// background's reset.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "camera/CameraInfo.h"
#include "effects/Background.h"
#include "effects/BirdDeco.h"
#include "effects/CloudDeco.h"
#include "effects/DecoSpawner.h"
#include "effects/DistanceCalculator.h"
#include "effects/FxFixture.h"
#include "platform/SceneManager.h"
#include "platform/render/Camera.h"

namespace {

// Builds small scenes with a camera, decoration groups and a spawner, and checks where groups
// enter the view, how many pieces they show and when they are activated. Counting wraps a group
// type and counts the calls of ActiveDecoObjects before passing them on, so the spawner's periods
// can be counted while the group behaves as usual. The scene callbacks hand pointers out to the
// test body, which uses them once Scene has run the first frame. The entry tests place a group on
// the view's centre, then call GetRay and SetRandomPosition, and measure the result from that
// centre.
template <class Base>
struct Counting : Base {
    int activations = 0;
    void ActiveDecoObjects() override {
        ++activations;
        Base::ActiveDecoObjects();
    }
};

class DecorationTest : public FxFixture {
protected:
    // The view: camera at (10, 5) with a half-height of 5 on the 1600 × 740 screen.
    void Camera(Engine& e) {
        GameObject& object = e.CreateObject("Main Camera");
        object.tag = "MainCamera";
        object.transform.localPosition = {10, 5, -10};
        // Inside this method the plain name Camera means the method itself, so the component type
        // needs the leading ::.
        auto& camera = object.AddComponent<::Camera>();
        camera.orthographicSize = 5;
        object.AddComponent<CameraInfo>(&camera);
    }
    // Half-height times the screen's aspect ratio: 5 × 1600 / 740 is about 10.81.
    float HalfWidth() const { return 5.0f * 1600 / 740; }

    template <class Group>
    Group& MakeGroup(Engine& e, int pieces, const char* name, Transform* parent = nullptr) {
        GameObject& object = e.CreateObject(name, parent);
        auto& group = object.AddComponent<Group>();
        // Two units per second; the cloud test multiplies its direction by this same 2 to get the
        // expected path.
        group.speed = 2;
        for (int i = 0; i < pieces; ++i) {
            GameObject& piece = e.CreateObject("Piece", &object.transform);
            // Pieces start hidden, so an active count above 0 can only come from an activation.
            piece.SetActive(false);
            group.AddPiece(piece);
        }
        return group;
    }
};

TEST_F(DecorationTest, ABirdEntersOnTheEdgeBehindItsHeading) {
    struct Case {
        float angle;
        Vec3 entry;  // relative to the view's centre
        Vec3 drift;
    };
    const float w = HalfWidth();
    const Case cases[] = {
        {0, {0, -5, 0}, {0, 1, 0}},     // flies up: enters at the bottom
        {90, {w, 0, 0}, {-1, 0, 0}},    // flies to negative x: enters on the right
        {180, {0, 5, 0}, {0, -1, 0}},   // flies down: enters at the top
        {270, {-w, 0, 0}, {1, 0, 0}},   // flies to positive x: enters on the left
    };
    BirdDeco* bird = nullptr;
    Scene([&](Engine& e) {
        Camera(e);
        bird = &MakeGroup<BirdDeco>(e, 1, "Birds");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        bird->GetTransform().localRotation = c.angle;
        // Each case starts again from the centre, because the case before left the group on an
        // edge.
        bird->GetTransform().SetPosition(CameraInfo::Instance->GetCameraPosInXYPlane());
        bird->SetRandomPosition(bird->GetRay());
        const Vec3 at = bird->GetTransform().Position() - Vec3{10, 5, 0};
        EXPECT_NEAR(at.x, c.entry.x, 1e-3);
        EXPECT_NEAR(at.y, c.entry.y, 1e-3);
        // Up() turns counterclockwise with the angle, as (-sin, cos): 90 gives (-1, 0). The entry
        // lies on the opposite side, at x = +w.
        EXPECT_NEAR(bird->Up().x, c.drift.x, 1e-5);
        EXPECT_NEAR(bird->Up().y, c.drift.y, 1e-5);
    }
}

TEST_F(DecorationTest, ACloudEntersOnTheEdgeBehindItsDirectionAndCrossesTheView) {
    struct Case {
        Vec3 direction;
        Vec3 entry;
    };
    const float w = HalfWidth();
    // With these numbers w / 0.6 is about 18.0 and 5 / 0.8 is 6.25, so the top or bottom edge
    // decides. The entry is then (-3.75, -5) from the centre, on the bottom edge.
    const float diagonal = std::min(w / 0.6f, 5 / 0.8f);  // the slab that is reached first
    const Case cases[] = {
        {{1, 0, 0}, {-w, 0, 0}},
        {{0, -1, 0}, {0, 5, 0}},
        {{0.6f, 0.8f, 0}, {-0.6f * diagonal, -0.8f * diagonal, 0}},
    };
    CloudDeco* cloud = nullptr;
    Scene([&](Engine& e) {
        Camera(e);
        cloud = &MakeGroup<CloudDeco>(e, 1, "Clouds");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction.x);
        cloud->direction = c.direction;
        cloud->GetTransform().SetPosition(CameraInfo::Instance->GetCameraPosInXYPlane());
        cloud->SetRandomPosition(cloud->GetRay());
        const Vec3 start = cloud->GetTransform().Position();
        EXPECT_NEAR(start.x - 10, c.entry.x, 1e-3);
        EXPECT_NEAR(start.y - 5, c.entry.y, 1e-3);
        // The cloud drifts by its own update during these frames. Seconds rounds up to whole
        // frames, so the path may come out slightly longer than direction × 2, which the tolerance
        // of 0.05 allows for.
        Seconds(1);
        const Vec3 moved = cloud->GetTransform().Position() - start;
        EXPECT_NEAR(moved.x, c.direction.x * 2, 0.05);
        EXPECT_NEAR(moved.y, c.direction.y * 2, 0.05);
    }
}

// Mend: a drift direction of zero enters at distance 0 (the view's centre), never at NaN.
TEST_F(DecorationTest, AZeroDirectionPutsTheGroupAtTheViewsCentre) {
    CloudDeco* cloud = nullptr;
    Scene([&](Engine& e) {
        Camera(e);
        cloud = &MakeGroup<CloudDeco>(e, 1, "Clouds");
    });
    cloud->direction = {};
    cloud->GetTransform().SetPosition({10, 5, 0});
    cloud->SetRandomPosition(cloud->GetRay());
    // NaN is unequal to everything, itself included, so this comparison fails on it as well as on
    // a shifted position.
    EXPECT_EQ(cloud->GetTransform().Position(), (Vec3{10, 5, 0}));
}

TEST_F(DecorationTest, AnActivationShowsOneToAllPiecesAlwaysTheFirstOnes) {
    BirdDeco* four = nullptr;
    BirdDeco* one = nullptr;
    BirdDeco* none = nullptr;
    Scene([&](Engine& e) {
        Camera(e);
        four = &MakeGroup<BirdDeco>(e, 4, "Four");
        one = &MakeGroup<BirdDeco>(e, 1, "One");
        none = &MakeGroup<BirdDeco>(e, 0, "None");
    });
    std::set<int> seen;
    // The number shown is drawn at random; 200 rounds give each count from 1 to 4 the chance to
    // turn up, and the set at the end fails if one never does.
    for (int i = 0; i < 200; ++i) {
        four->ActiveDecoObjects();
        const int shown = four->ActivePieceCount();
        seen.insert(shown);
        // With 2 shown, pieces 0 and 1 must be active and 2 and 3 inactive. Since the rounds
        // follow each other on one group, this also proves that a smaller draw hides the pieces
        // left from a larger one.
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(engine->Resolve(four->decoObjects[static_cast<std::size_t>(p)])->ActiveSelf(), p < shown);
        one->ActiveDecoObjects();
        EXPECT_EQ(one->ActivePieceCount(), 1);
        none->ActiveDecoObjects();  // mend: nothing to show, nothing read past the list
        EXPECT_EQ(none->ActivePieceCount(), 0);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(DecorationTest, TheSpawnerActivatesAtStartAndEveryPeriodOfGameTime) {
    Counting<BirdDeco>* birds = nullptr;
    Counting<CloudDeco>* clouds = nullptr;
    Scene([&](Engine& e) {
        Camera(e);
        GameObject& root = e.CreateObject("DecoSpawner");
        birds = &MakeGroup<Counting<BirdDeco>>(e, 2, "Birds", &root.transform);
        clouds = &MakeGroup<Counting<CloudDeco>>(e, 2, "Clouds", &root.transform);
        auto& spawner = root.AddComponent<DecoSpawner>(birds, clouds);
        spawner.birdSpawnTime = 2;
        spawner.cloudSpawnTime = 3;
    });
    // Scene has already run one frame, so the activation at the start is counted here.
    EXPECT_EQ(birds->activations, 1);
    EXPECT_EQ(clouds->activations, 1);
    // A little past 6 s, so that frame rounding cannot miss the activations due at 6; the next
    // ones would come at 8 and 9.
    Seconds(6.05);
    EXPECT_EQ(birds->activations, 4);   // 0, 2, 4, 6
    EXPECT_EQ(clouds->activations, 3);  // 0, 3, 6

    // With the clock stopped nothing moves and nothing activates.
    engine->SetTimeScale(0);
    const Vec3 before = birds->GetTransform().Position();
    // Seconds counts frames by the fixed step, not by game time, so ten seconds' worth of frames
    // still run while the clock stands at zero scale.
    Seconds(10);
    EXPECT_EQ(birds->activations, 4);
    EXPECT_EQ(birds->GetTransform().Position(), before);
}

// Mend: without the game camera (the title scene) the activations are skipped, without error.
TEST_F(DecorationTest, WithoutTheGameCameraTheSpawnerSkipsItsActivations) {
    BirdDeco* birds = nullptr;
    Scene([&](Engine& e) {
        GameObject& root = e.CreateObject("DecoSpawner");
        birds = &MakeGroup<BirdDeco>(e, 2, "Birds", &root.transform);
        root.AddComponent<DecoSpawner>(birds, &MakeGroup<CloudDeco>(e, 1, "Clouds", &root.transform)).birdSpawnTime = 1;
    });
    // Three bird periods pass, so skipping is tested on repeated activations and not just on the
    // one at the start.
    Seconds(3);
    EXPECT_EQ(birds->ActivePieceCount(), 0);
    EXPECT_EQ(log.ErrorCount(), 0);

    // The game scene comes: the surviving spawner finds its camera at the next period.
    engine->Scenes().Register("Game2", [this](Engine& e) { Camera(e); });
    // Game2 brings a camera but no spawner, so an activation after this load must come from the
    // first scene's spawner.
    ASSERT_TRUE(engine->LoadSceneNow("Game2"));
    // Longer than one period of 1 s, so an activation falls inside it wherever the timer stood at
    // the load.
    Seconds(1.1);
    // The pointer is from the first scene and stays valid because the group, a child of the
    // spawner's object, outlives the load.
    EXPECT_GE(birds->ActivePieceCount(), 1);
}

TEST_F(DecorationTest, TheSpawnerSurvivesSceneLoadsAndKeepsTheFirstCopy) {
    // Both scenes use this builder, so the second load creates another spawner while the first one
    // is still alive.
    auto withSpawner = [this](Engine& e) {
        Camera(e);
        GameObject& root = e.CreateObject("DecoSpawner");
        root.AddComponent<DecoSpawner>(&MakeGroup<BirdDeco>(e, 1, "Birds", &root.transform),
                                       &MakeGroup<CloudDeco>(e, 1, "Clouds", &root.transform));
    };
    Scene(withSpawner, "First");
    DecoSpawner* first = DecoSpawner::Current();
    ASSERT_NE(first, nullptr);
    // The handle checks survival separately: it resolves to an object only while that object
    // exists, whereas a bare pointer says nothing about that.
    const ObjectHandle handle = first->GetGameObject().Handle();
    engine->Scenes().Register("Second", withSpawner);
    ASSERT_TRUE(engine->LoadSceneNow("Second"));
    // Gives the surplus copy's removal time to take effect before the spawners are counted.
    Frames(2);
    EXPECT_EQ(DecoSpawner::Current(), first);
    EXPECT_NE(engine->Resolve(handle), nullptr);
    int spawners = 0;
    for (const auto& object : engine->Objects())
        if (object->GetComponent<DecoSpawner>()) ++spawners;
    EXPECT_EQ(spawners, 1);
}

TEST_F(DecorationTest, BackgroundInitPutsThePiecesBackInTheirFirstOrderAndHeights) {
    Background* background = nullptr;
    std::array<Transform*, 3> pieces{};
    Scene([&](Engine& e) {
        Camera(e);
        GameObject& root = e.CreateObject("BackGround");
        for (int i = 0; i < 3; ++i) {
            pieces[static_cast<std::size_t>(i)] = &e.CreateObject("BG", &root.transform).transform;
            pieces[static_cast<std::size_t>(i)]->localPosition = {0, 10.0f * i, 0};
        }
        background = &root.AddComponent<Background>(pieces);
    });
    EXPECT_FLOAT_EQ(background->viewHeight, 10);
    // Order, positions and start index are all disturbed, so the checks after Init pass only if it
    // restores each of them. Piece 0, for example, is moved to (3, -7, 2) and must return to (0,
    // 0, 0), including x and z.
    background->bgs = {pieces[2], pieces[0], pieces[1]};
    for (Transform* piece : pieces) piece->localPosition = piece->localPosition + Vec3{3, -7, 2};
    background->startIndex = 2;
    background->Init();
    EXPECT_EQ(background->bgs, pieces);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pieces[static_cast<std::size_t>(i)]->localPosition, (Vec3{0, 10.0f * i, 0}));
    EXPECT_EQ(background->startIndex, 0);
    EXPECT_EQ(background->endIndex, 2);
}

TEST_F(DecorationTest, TheDistanceHelperStopsAfterOneSecondOfGameTime) {
    DistanceCalculator* helper = nullptr;
    Scene([&](Engine& e) { helper = &e.CreateObject("Helper").AddComponent<DistanceCalculator>(); });
    // The frame run by Scene counts as well, so 0.9 s stays below the limit with some room; the
    // next 0.2 s take the total past 1 s.
    Seconds(0.9);
    EXPECT_FALSE(helper->stopCalculation);
    Seconds(0.2);
    EXPECT_TRUE(helper->stopCalculation);
    // The flag alone would not show that counting ended, so the time is held and compared after
    // another second.
    const float stopped = helper->time;
    Seconds(1);
    EXPECT_FLOAT_EQ(helper->time, stopped);
}

}  // namespace
