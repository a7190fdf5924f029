// Tweens: how long they last in scaled time, that they land exactly on their target and run
// their completion once in that frame, the easing curves' ends, the screen-point move of a
// UI rectangle, and that a tween bound to a life of an object never outlives it (destroyed,
// unloaded with its scene, returned to its pool or taken from it again).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HookRecorder.h"
#include "platform/Engine.h"
#include "platform/ObjectPool.h"
#include "platform/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using Values = std::vector<float>;

// Fixture for the tween tests. A step is 1/60 s of unscaled time, so expected frame counts follow
// from duration and time scale: 0.5 s at scale 1 is 30 steps. The tests step the engine by hand
// and read values between steps, with no waiting on a real clock.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.StepFixed();
    }
    // Read inside a completion, this gives the number of the step being run, which is how the
    // tests pin down the frame a tween ended in.
    uint64_t Frame() const { return engine.GetTime().frameCount; }

    // Declared before the engine because the engine's initializer reads its path; members are
    // destroyed in reverse order, so the folder and the log capture outlive the engine.
    TempDir dir;
    LogCapture log;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
};

// Each kind of tween, started on a fresh object, and how to read the value it moves.
struct Kind {
    const char* what;
    // Adds the component the tween needs, where it needs one, and then starts the tween. Call it
    // once per object and before `read`, which dereferences that component without a check.
    std::function<TweenId(Engine&, GameObject&, TweenDef)> start;
    std::function<Values(GameObject&)> read;
    // Compared with ==, not within a tolerance. That holds only if the last step writes the target
    // itself, since a value interpolated from summed 1/60 s steps could be off by a rounding
    // error.
    Values target;
};

// To cover another kind of tween, add an entry here. `read` must list its values in the order of
// `target`, as the two vectors are compared element by element.
std::vector<Kind> Kinds() {
    return {
        {"world position",
         [](Engine& e, GameObject& o, TweenDef d) { return e.Tweens().MoveTo(o.transform, {3, -6, 1}, std::move(d)); },
         [](GameObject& o) {
             const Vec3 p = o.transform.Position();
             return Values{p.x, p.y, p.z};
         },
         {3, -6, 1}},
        {"anchored position",
         [](Engine& e, GameObject& o, TweenDef d) {
             return e.Tweens().MoveAnchoredTo(o.AddComponent<RectTransform>(), {-40, 25}, std::move(d));
         },
         [](GameObject& o) {
             const Vec2 p = o.GetComponent<RectTransform>()->anchoredPosition;
             return Values{p.x, p.y};
         },
         {-40, 25}},
        {"sprite colour",
         [](Engine& e, GameObject& o, TweenDef d) {
             return e.Tweens().FadeTo(o.AddComponent<SpriteRenderer>(), {1, 0.8f, 0.2f, 0}, std::move(d));
         },
         [](GameObject& o) {
             const Rgba c = o.GetComponent<SpriteRenderer>()->color;
             return Values{c.r, c.g, c.b, c.a};
         },
         {1, 0.8f, 0.2f, 0}},
        {"UI graphic colour",
         [](Engine& e, GameObject& o, TweenDef d) {
             return e.Tweens().FadeTo(o.AddComponent<Image>(), {0.1f, 0.2f, 0.3f, 0.4f}, std::move(d));
         },
         [](GameObject& o) {
             const Rgba c = o.GetComponent<Image>()->color;
             return Values{c.r, c.g, c.b, c.a};
         },
         {0.1f, 0.2f, 0.3f, 0.4f}},
    };
}

// Runs each kind of tween through each case and looks at it one step before the end, at the end
// and ten steps later, so a completion that comes early, late or twice fails.
TEST_F(TweenTest, ATweenLandsExactlyOnItsTargetAndCompletesOnceInTheFrameItsTimeIsOver) {
    struct Case {
        float timeScale;
        float duration;
        int frames;  // steps after the start until the target is reached
    };
    // Steps are duration / (timeScale / 60): at scale 5 a step covers 5/60 s, so 0.5 s takes 6
    // steps and 1 s takes 12.
    const Case cases[] = {{1, 0.5f, 30}, {5, 0.5f, 6}, {5, 1.0f, 12}, {1, 0.1f, 6}};
    for (const Kind& kind : Kinds()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.what) + " at time scale " + std::to_string(c.timeScale) + ", " +
                         std::to_string(c.duration) + " s");
            engine.SetTimeScale(c.timeScale);
            GameObject& object = engine.CreateObject("Target");
            std::vector<uint64_t> completedAt;
            Values seenByCompletion;
            TweenDef def;
            def.duration = c.duration;
            // `object` is captured as a pointer, the rest by reference to locals of this round.
            // The tween therefore has to be over before the loop body ends, or its completion
            // would write to dead variables.
            def.onComplete = [&, object = &object] {
                completedAt.push_back(Frame());
                seenByCompletion = kind.read(*object);
            };
            const uint64_t start = Frame();
            const TweenId id = kind.start(engine, object, std::move(def));
            // Stops one step short. In the case of 0.5 s at scale 5, five steps make about 0.417
            // s, so the tween must still be running and off its target.
            Frames(c.frames - 1);
            EXPECT_TRUE(completedAt.empty());
            EXPECT_TRUE(engine.Tweens().IsRunning(id));
            EXPECT_NE(kind.read(object), kind.target);
            Frames(1);
            EXPECT_EQ(kind.read(object), kind.target);
            EXPECT_EQ(seenByCompletion, kind.target);  // the value was set before the completion ran
            // The frame is counted from the start of this round, as the engine lives on through
            // all rounds and its frame count keeps growing.
            EXPECT_EQ(completedAt, std::vector<uint64_t>{start + c.frames});
            EXPECT_FALSE(engine.Tweens().IsRunning(id));
            Frames(10);
            EXPECT_EQ(completedAt.size(), 1u);
            EXPECT_EQ(kind.read(object), kind.target);
            engine.Destroy(object);
            Frames(1);
        }
    }
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

TEST_F(TweenTest, ALinearTweenIsHalfWayAtHalfItsDuration) {
    GameObject& object = engine.CreateObject("Mover");
    object.transform.localPosition = {2, 4, 0};
    TweenDef def;
    def.duration = 1;
    engine.Tweens().MoveTo(object.transform, {4, 0, 0}, std::move(def));
    // 30 of 60 steps is half the time: x goes 2 + (4 - 2) * 0.5 = 3 and y goes 4 + (0 - 4) * 0.5 =
    // 2. The tolerance allows for rounding in the summed steps.
    Frames(30);
    EXPECT_NEAR(object.transform.localPosition.x, 3, 1e-4);
    EXPECT_NEAR(object.transform.localPosition.y, 2, 1e-4);
}

TEST_F(TweenTest, AZeroDurationTweenEndsInTheNextFrameWithItsCompletion) {
    GameObject& object = engine.CreateObject("Snap");
    int completions = 0;
    TweenDef def;
    // Zero length does not mean done at once: the call that starts the tween leaves the object
    // where it is, and the next step both places it and runs the completion.
    def.duration = 0;
    def.onComplete = [&] { ++completions; };
    engine.Tweens().MoveTo(object.transform, {7, 7, 0}, std::move(def));
    EXPECT_EQ(object.transform.localPosition, (Vec3{0, 0, 0}));  // nothing moves before a frame
    Frames(1);
    EXPECT_EQ(object.transform.localPosition, (Vec3{7, 7, 0}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTweenWhichFirstMovesInTheFollowingFrame) {
    GameObject& object = engine.CreateObject("Hopper");
    std::vector<std::string> events;
    // Runs as the first tween's completion, while the engine is inside a step. The inner
    // completion outlives this call, which is fine because it uses only `events` and the fixture,
    // not locals of this lambda.
    const auto second = [&, t = &object.transform] {
        events.push_back("first done @" + std::to_string(Frame()));
        TweenDef next;
        next.duration = 0.5f;
        next.onComplete = [&] { events.push_back("second done @" + std::to_string(Frame())); };
        engine.Tweens().MoveTo(*t, {0, 10, 0}, std::move(next));
    };
    TweenDef def;
    def.duration = 0.5f;
    def.onComplete = second;
    engine.Tweens().MoveTo(object.transform, {10, 0, 0}, std::move(def));
    // The first tween ends in step 30 and starts the second there. Had the second also moved in
    // that step, the position would already have left (10, 0, 0) and the second would end at 59,
    // not 60.
    Frames(30);
    EXPECT_EQ(object.transform.localPosition, (Vec3{10, 0, 0}));  // the second has not moved it yet
    Frames(30);
    EXPECT_EQ(events, (std::vector<std::string>{"first done @30", "second done @60"}));
    EXPECT_EQ(object.transform.localPosition, (Vec3{0, 10, 0}));
}

TEST_F(TweenTest, DeactivatingTheObjectDoesNotStopItsTween) {
    GameObject& object = engine.CreateObject("Hidden");
    int completions = 0;
    TweenDef def;
    def.duration = 0.25f;
    def.onComplete = [&] { ++completions; };
    engine.Tweens().MoveTo(object.transform, {1, 1, 0}, std::move(def));
    // Hidden right after the start, so all 15 steps (0.25 s) run on an inactive object. Stopping a
    // tween thus takes more than SetActive(false), which matters for the pool tests below.
    object.SetActive(false);
    Frames(15);
    EXPECT_EQ(object.transform.localPosition, (Vec3{1, 1, 0}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    struct Case {
        Ease ease;
        // Tells the curves apart, since they share both ends. OutQuad gives 1 - 0.5 * 0.5 = 0.75;
        // OutBack is already past 1 here and comes back to it by the end.
        float atHalf;
    };
    const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::OutBack, 1.0876975f}, {Ease::InOutSine, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5);
        // Progress outside 0 to 1 is held to the ends, so a step that runs past the duration still
        // gives exactly 1.
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST_F(TweenTest, AnOvershootingEaseLandsOnTheTargetAndKeepsColoursInRange) {
    GameObject& object = engine.CreateObject("Pop");
    auto& sprite = object.AddComponent<SpriteRenderer>();
    // Starts all channels at 0 so that the fade to 1 would overshoot just as the move does:
    // halfway, the unclamped value would be about 1.088.
    sprite.color = {0, 0, 0, 0};
    TweenDef move;
    move.duration = 0.5f;
    move.ease = Ease::OutBack;
    engine.Tweens().MoveTo(object.transform, {10, 0, 0}, std::move(move));
    TweenDef fade;
    fade.duration = 0.5f;
    fade.ease = Ease::OutBack;
    engine.Tweens().FadeTo(sprite, {1, 1, 1, 1}, std::move(fade));
    float furthest = 0;
    // Looks after each of the 30 steps, because the overshoot lies in the middle and is gone at
    // the end. The position may pass 10 (about 10.88 at step 15), while the colour must stay at 1
    // or below.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        furthest = std::max(furthest, object.transform.localPosition.x);
        EXPECT_LE(sprite.color.r, 1.0f);
    }
    EXPECT_GT(furthest, 10.0f);
    EXPECT_EQ(object.transform.localPosition.x, 10.0f);
    EXPECT_EQ(sprite.color, (Rgba{1, 1, 1, 1}));
}

TEST_F(TweenTest, AUiRectangleMovesSoItsPivotLandsOnAScreenPoint) {
    engine.GetScreen() = {1170, 540};  // half the reference resolution: 0.5 pixels per canvas unit
    GameObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<RectTransform>();
    // The board is shifted and scaled and the block has a corner anchor and an off-centre pivot,
    // so a conversion from screen to anchored position that leaves out any of these misses the
    // target.
    GameObject& board = engine.CreateObject("Board", &canvasObject.transform);
    auto& boardRect = board.AddComponent<RectTransform>();
    boardRect.anchoredPosition = {-300, 100};
    boardRect.sizeDelta = {800, 600};
    board.transform.localScale = {1.5f, 1.5f, 1};
    GameObject& block = engine.CreateObject("Block", &board.transform);
    auto& blockRect = block.AddComponent<RectTransform>();
    blockRect.SetAnchors({0, 0}, {0, 0});
    blockRect.pivot = {0.25f, 0.75f};
    blockRect.sizeDelta = {120, 120};
    blockRect.anchoredPosition = {60, 60};

    const Vec2 target{900, 80};
    TweenDef def;
    def.duration = 0.3f;
    engine.Tweens().MoveToScreenPoint(blockRect, target, std::move(def));
    Frames(18);
    // The rectangle is checked at its pivot, not its corner. The block measures 120 * 1.5 * 0.5 =
    // 90 pixels a side, so the pivot lies 22.5 and 67.5 pixels in, and the corner should end at
    // (877.5, 12.5).
    const Rect onScreen = blockRect.ScreenRect();
    EXPECT_NEAR(onScreen.x + onScreen.width * 0.25f, target.x, 1e-3);
    EXPECT_NEAR(onScreen.y + onScreen.height * 0.75f, target.y, 1e-3);
}

TEST_F(TweenTest, AScreenPointMoveOffAnyCanvasIsRefused) {
    GameObject& loose = engine.CreateObject("Loose");
    auto& rect = loose.AddComponent<RectTransform>();
    // With no canvas above the rectangle there is nothing to convert the screen point with. The
    // refusal shows in three ways: a default id, one logged error and no tween left in the runner.
    const TweenId id = engine.Tweens().MoveToScreenPoint(rect, {10, 10});
    EXPECT_EQ(id, TweenId{});
    EXPECT_EQ(log.Count("Cannot move 'Loose' to a screen point", Log::Level::Error), 1);
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

// A pool of scene objects as the game makes them: taken objects are active, idle ones not.
struct ScenePool {
    explicit ScenePool(Engine& engine) : pool(Def(engine)) {}
    // The callbacks hold the engine by reference, so a pool made from this must not outlive it.
    // Static, so that a test can take the definition and replace a callback before it builds its
    // own pool.
    static PoolDef<GameObject> Def(Engine& engine) {
        PoolDef<GameObject> def;
        def.create = [&engine] { return &engine.CreateObject("Pooled"); };
        def.onTake = [](GameObject* o) { o->SetActive(true); };
        def.onReturn = [](GameObject* o) { o->SetActive(false); };
        def.onDestroy = [&engine](GameObject* o) { engine.Destroy(*o); };
        return def;
    }
    ObjectPool<GameObject> pool;
};

// Ends an object's life a third of the way into a tween, then runs well past the time it would
// have finished. The tween must be gone, its completion not run, and an object that still exists
// must not have moved on.
TEST_F(TweenTest, ATweenEndsWithTheLifeOfItsObjectWithoutItsCompletion) {
    struct Case {
        const char* what;
        // Ends the life of `object` (its parent is `parent`) somehow, a few frames into the tween.
        std::function<void(Engine&, ScenePool&, GameObject& parent, GameObject& object)> end;
    };
    const std::vector<Case> cases = {
        {"the object is destroyed", [](Engine& e, ScenePool&, GameObject&, GameObject& o) { e.Destroy(o); }},
        {"its parent is destroyed", [](Engine& e, ScenePool&, GameObject& p, GameObject&) { e.Destroy(p); }},
        {"its scene unloads", [](Engine& e, ScenePool&, GameObject&, GameObject&) { e.LoadScene("Next"); }},
        {"it goes back to its pool", [](Engine&, ScenePool& s, GameObject&, GameObject& o) { s.pool.Return(&o); }},
        {"its parent goes back to its pool", [](Engine&, ScenePool& s, GameObject& p, GameObject&) { s.pool.Return(&p); }},
        {"it goes back to its pool and is taken again at once",
         [](Engine&, ScenePool& s, GameObject&, GameObject& o) {
             // The hardest case: afterwards the object is active and the pointer is the same, so
             // neither activity nor address shows that a new life began. The tween has to be tied
             // to the life itself.
             s.pool.Return(&o);
             EXPECT_EQ(s.pool.Take(), &o);
         }},
    };
    engine.Scenes().Register("Next", [](Engine&) {});
    engine.Scenes().Register("First", [](Engine&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.LoadSceneNow("First");
        ScenePool pool(engine);
        // The pool hands out a parent; the object moved is the parent itself or its child.
        GameObject& parent = *pool.pool.Take();
        GameObject& child = engine.CreateObject("Child", &parent.transform);
        // The label picks the object: one containing "its parent" moves the child, any other moves
        // the parent, and then `object` and `parent` are the same. Rewording a label can therefore
        // change what is tested.
        const bool movesParent = std::string(c.what).find("its parent") == std::string::npos;
        GameObject& object = movesParent ? parent : child;
        const ObjectHandle handle = object.Handle();
        int completions = 0;
        TweenDef def;
        def.duration = 0.5f;
        def.onComplete = [&] { ++completions; };
        const TweenId id = engine.Tweens().MoveTo(object.transform, {10, 0, 0}, std::move(def));
        // 10 of the tween's 30 steps, which brings x to about 3.33. The 40 steps after the end of
        // the life would be ample to reach 10 and complete if the tween had survived.
        Frames(10);
        const float reached = object.transform.localPosition.x;
        c.end(engine, pool, parent, object);
        Frames(40);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(engine.Tweens().IsRunning(id));
        // The handle is resolved anew, as `object` may refer to something destroyed by now. Where
        // it resolves to nothing, there is no position left to check.
        if (GameObject* alive = engine.Resolve(handle)) {
            EXPECT_EQ(alive->transform.localPosition.x, reached);
        }
    }
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

TEST_F(TweenTest, AnObjectTakenFromItsPoolStartsItsNewLifeWithTheTweensItsTakeCallbackStarts) {
    PoolDef<GameObject> def = ScenePool::Def(engine);
    int completions = 0;
    // Replaces the callback of the shared definition, so each take resets the position and starts
    // a tween of its own. The pool must end the old life before calling this, or it would end the
    // new tween too.
    def.onTake = [&](GameObject* o) {
        o->SetActive(true);
        o->transform.localPosition = {0, 0, 0};
        TweenDef appear;
        appear.duration = 0.25f;
        appear.onComplete = [&] { ++completions; };
        engine.Tweens().MoveTo(o->transform, {0, 5, 0}, std::move(appear));
    };
    ObjectPool<GameObject> pool(def);
    GameObject* object = pool.Take();
    // The first life gets 5 of its 15 steps. Were its tween to survive the return, it would finish
    // 10 steps into the second life and bring the completions to 2.
    Frames(5);
    pool.Return(object);
    ASSERT_EQ(pool.Take(), object);
    Frames(15);
    EXPECT_EQ(completions, 1);  // the second life's tween only
    EXPECT_EQ(object->transform.localPosition, (Vec3{0, 5, 0}));
}

TEST_F(TweenTest, APoolOfComponentsEndsTheLivesOfTheirObjects) {
    PoolDef<SpriteRenderer> def;
    // Only `create` is set, so nothing here deactivates or destroys the object. It is the return
    // to the pool alone that ends the tween, though the pool holds the component and not its
    // object.
    def.create = [&] { return &engine.CreateObject("Spark").AddComponent<SpriteRenderer>(); };
    ObjectPool<SpriteRenderer> pool(def);
    SpriteRenderer* spark = pool.Take();
    int completions = 0;
    TweenDef fade;
    fade.duration = 0.2f;
    fade.onComplete = [&] { ++completions; };
    engine.Tweens().FadeTo(*spark, {1, 1, 1, 0}, std::move(fade));
    Frames(2);
    pool.Return(spark);
    // 2 + 20 steps exceed the 12 that 0.2 s takes, so a tween left running would have completed by
    // now.
    Frames(20);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

}  // namespace

// Under reduced motion a UI rectangle reaches its target in half the tween's time and waits
// there; the tween still completes when its time is over, and other kinds move as ever.
TEST(TweenReducedMotionTest, AUiRectangleGetsThereSoonerAndTheTweenStillCompletesOnTime) {
    TempDir dir;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    // Applies to the whole engine, so `mover` runs under the same setting and serves as the
    // comparison: a world position that must keep its usual pace.
    engine.GetPresentation().reduceMotion = true;
    GameObject& panel = engine.CreateObject("Panel");
    RectTransform& rect = panel.AddComponent<RectTransform>();
    GameObject& mover = engine.CreateObject("Mover");
    int completions = 0;
    TweenDef def;
    def.duration = 1;
    def.onComplete = [&] { ++completions; };
    engine.Tweens().MoveAnchoredTo(rect, {60, -30}, std::move(def));
    TweenDef world;
    world.duration = 1;
    engine.Tweens().MoveTo(mover.transform, {4, 0, 0}, std::move(world));
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) engine.StepFixed();
    };
    // 15 of 60 steps: the rectangle's progress is doubled to 0.5, giving 60 * 0.5 = 30, while the
    // world move is at 4 * 0.25 = 1.
    frames(15);
    EXPECT_NEAR(rect.anchoredPosition.x, 30, 1e-3);  // half-way at a quarter of the time
    EXPECT_NEAR(mover.transform.localPosition.x, 1, 1e-3);
    frames(15);
    EXPECT_EQ(rect.anchoredPosition.x, 60);
    EXPECT_EQ(rect.anchoredPosition.y, -30);
    EXPECT_NEAR(mover.transform.localPosition.x, 2, 1e-3);
    // 59 steps in all: the rectangle has stood on its target since step 30, yet the completion
    // still waits for step 60, so whatever is chained to it keeps its timing.
    frames(29);
    EXPECT_EQ(completions, 0);
    frames(1);
    EXPECT_EQ(completions, 1);
}
