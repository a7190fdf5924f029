// Pools of scene objects filled in advance when the scene wakes, handed out and taken back
// through each object's own ReleaseObject.
#include "core/ObjectPoolMaker.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Poolable.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
#include "support/TempDir.h"

namespace {

// A pooled kind of the tests' own: counts its wake-ups and returns itself to its pool.
class PooledThing : public Component, public Poolable {
public:
    static inline thread_local int wakes = 0;
    ObjectPool<GameObject>* Pool() const override { return pool; }
    void SetPool(ObjectPool<GameObject>* value) override { pool = value; }
    void ReleaseObject() override { pool->Return(&GetGameObject()); }
    void Awake() override { ++wakes; }

private:
    ObjectPool<GameObject>* pool = nullptr;
};

class Observer : public Component {
public:
    int idleAtStart = -1;
    ObjectPoolMaker* maker = nullptr;
    void Start() override { idleAtStart = maker->Pool()->CountInactive(); }
};

struct PoolScene {
    TempDir dir;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    Prefab prefab{"Thing", {1, 2, 0}, 0, {1, 1, 1}, true, [](GameObject& root) { root.AddComponent<PooledThing>(); }};
    ObjectPoolMaker* maker = nullptr;
    Observer* observer = nullptr;
    GameObject* parent = nullptr;

    PoolScene(int capacity, int maxSize, bool withParent) {
        PooledThing::wakes = 0;
        engine.Scenes().Register("Pools", [=, this](Engine& e) {
            if (withParent) {
                parent = &e.CreateObject("Parent");
                parent->transform.localPosition = {100, 0, 0};
            }
            maker = &e.CreateObject("Maker").AddComponent<ObjectPoolMaker>();
            maker->objectPoolInfo = {capacity, maxSize, &prefab, withParent ? &parent->transform : nullptr};
            observer = &e.CreateObject("Observer").AddComponent<Observer>();
            observer->maker = maker;
        });
        engine.LoadSceneNow("Pools");
        engine.StepFixed();
    }
};

TEST(ObjectPoolMakerTest, FillsInAdvanceWithInactiveCopiesUnderTheParent) {
    PoolScene scene(5, 10, true);
    EXPECT_EQ(scene.observer->idleAtStart, 5);  // before any component started
    EXPECT_EQ(PooledThing::wakes, 5);           // each copy woke when it was made
    EXPECT_EQ(scene.parent->transform.Children().size(), 5u);
    for (const Transform* child : scene.parent->transform.Children()) {
        EXPECT_FALSE(child->GetGameObject().ActiveSelf());
        // Placed by the template's local values under the parent.
        EXPECT_EQ(child->localPosition, (Vec3{1, 2, 0}));
        EXPECT_EQ(child->Position(), (Vec3{101, 2, 0}));
    }
    std::vector<GameObject*> taken;
    for (int i = 0; i < 5; ++i) taken.push_back(scene.maker->Pool()->Take());
    EXPECT_EQ(scene.maker->Pool()->CountAll(), 5);  // no new copy for the first five
    for (GameObject* object : taken) EXPECT_TRUE(object->ActiveSelf());
    GameObject* sixth = scene.maker->Pool()->Take();
    EXPECT_EQ(scene.maker->Pool()->CountAll(), 6);
    EXPECT_EQ(sixth->GetComponent<PooledThing>()->Pool(), scene.maker->Pool());
}

TEST(ObjectPoolMakerTest, ZeroCapacityMakesNothingUntilTheFirstTake) {
    PoolScene scene(0, 10, false);
    EXPECT_EQ(scene.maker->Pool()->CountAll(), 0);
    GameObject* first = scene.maker->Pool()->Take();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform.Parent(), nullptr);  // no parent: at the top of the scene
    EXPECT_EQ(first->GetComponent<PooledThing>()->Pool(), scene.maker->Pool());
}

TEST(ObjectPoolMakerTest, ReleasingTwiceIsRefusedByThePool) {
    PoolScene scene(1, 10, false);
    GameObject* object = scene.maker->Pool()->Take();
    auto* thing = object->GetComponent<PooledThing>();
    LogCapture log;
    thing->ReleaseObject();
    thing->ReleaseObject();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(scene.maker->Pool()->CountInactive(), 1);
}

}  // namespace
