// World effects: the time an effect stays (its clip's length × the factor), its return to its
// pool, the caller's picture, overlapping effects, the facade by moment of play, and a
// template without a clip.
#include <gtest/gtest.h>

#include "core/ObjectPoolMaker.h"
#include "effects/FxFixture.h"
#include "effects/WorldEffect.h"
#include "effects/WorldEffectAnimation.h"
#include "effects/WorldEffectManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Plays effects made from the tests' own clips and pools, and checks the duration returned, how
// long the object shows, where it stands and which picture it has. MakeKind joins a template, a
// pool and a manager on one holder object; pooled objects are children of that holder, so Showing
// can count the active ones there. BuildScene makes two kinds and connects them to the facade,
// through which most tests play. The sprite in own must be found before the scene is built,
// because the template's build callback reads it.
class WorldEffectTest : public FxFixture {
protected:
    // An effect kind whose template has one clip of `length` (none for a negative length) and
    // a child picture the caller may replace.
    WorldEffectManager& MakeKind(Engine& e, const char* name, float length, bool withPicture = true) {
        // A negative length means no clip at all, while 0 would still make one. Without a clip the
        // player below gets an empty list and an empty name.
        const Clip* clip = length >= 0 ? TestClip(std::string(name) + "Clip", length) : nullptr;
        // The pool info keeps the prefab's address. Holding each prefab by pointer keeps that
        // address valid when a second kind makes the vector grow.
        prefabs.push_back(std::make_unique<Prefab>());
        Prefab& prefab = *prefabs.back();
        prefab.name = name;
        // The clip pointer is copied because the local is gone by the time an object may be built
        // later; the clip itself belongs to the engine's animations. Through this, own is read at
        // the time of building.
        prefab.build = [clip, withPicture, this](GameObject& root) {
            root.AddComponent<SpriteRenderer>(own);
            SpriteRenderer* picture = nullptr;
            if (withPicture) picture = &root.GetEngine().CreateObject("Picture", &root.transform).AddComponent<SpriteRenderer>(own);
            std::vector<const Clip*> clips;
            if (clip) clips.push_back(clip);
            root.AddComponent<ClipPlayer>(clips, clip ? clip->name : std::string());
            root.AddComponent<WorldEffectAnimation>(picture);
        };
        GameObject& holder = e.CreateObject(std::string(name) + "Maker");
        auto& pool = holder.AddComponent<ObjectPoolMaker>();
        pool.objectPoolInfo = {2, 8, &prefab, &holder.transform};
        return holder.AddComponent<WorldEffectManager>(&pool);
    }

    // Effects of the kind out of their pool now.
    static int Showing(const WorldEffectManager& maker) {
        int count = 0;
        for (const Transform* child : maker.GetTransform().Children())
            if (child->GetGameObject().ActiveSelf()) ++count;
        return count;
    }

    std::vector<std::unique_ptr<Prefab>> prefabs;
    const Sprite* own = nullptr;
    WorldEffect* facade = nullptr;
    WorldEffectManager* sparkle = nullptr;
    WorldEffectManager* fix = nullptr;

    void BuildScene(float sparkleLength = 0.5f) {
        own = engine->Sprites().Find("fx/Star");
        Scene([this, sparkleLength](Engine& e) {
            sparkle = &MakeKind(e, "Sparkle", sparkleLength);
            fix = &MakeKind(e, "Fix", 0.3f);
            facade = &e.CreateObject("WorldEffect").AddComponent<WorldEffect>();
            facade->sparkle = sparkle;
            facade->fix = fix;
            // Merge shares the sparkle maker, so playing that moment can be seen in the sparkle
            // pool. No maker is assigned here for the other moments, which the SlimeDying check
            // relies on.
            facade->makers[static_cast<std::size_t>(WorldEffectKind::Merge)] = sparkle;
        });
    }
};

TEST_F(WorldEffectTest, TheEffectStaysItsClipsLengthTimesTheFactorThenGoesBackToItsPool) {
    struct Case {
        float multiple;
        float expected;
    };
    for (const Case c : {Case{1, 0.5f}, Case{2, 1.0f}, Case{0.5f, 0.25f}}) {
        SCOPED_TRACE(c.multiple);
        // The framework has already called SetUp once; calling it again gives each case a new
        // engine with its own clock and an unused pool.
        SetUp();
        BuildScene(0.5f);
        // The loop below gives up after 5 s, so an effect that never goes back fails the time
        // check instead of hanging the test.
        const double start = Now();
        EXPECT_FLOAT_EQ(WorldEffect::Instance->PlaySparkleAnim({3, 4, 0}, c.multiple), c.expected);
        EXPECT_EQ(Showing(*sparkle), 1);
        while (Showing(*sparkle) == 1 && Now() - start < 5) Frames(1);
        // The effect can leave only on a frame, so its time may differ from the expected one by up
        // to one step.
        EXPECT_NEAR(Now() - start, c.expected, engine->FixedStep() + 1e-6);
        // Equal to the first number in MakeKind's pool info: the object played is back among the
        // inactive ones and no extra one was added.
        EXPECT_EQ(sparkle->itemPoolMaker->Pool()->CountInactive(), 2);
    }
}

TEST_F(WorldEffectTest, TheEffectIsPlacedAtTheWorldPosition) {
    BuildScene();
    WorldEffect::Instance->PlaySparkleAnim({3, 4, 0}, 1);
    for (const Transform* child : sparkle->GetTransform().Children())
        if (child->GetGameObject().ActiveSelf()) {
            EXPECT_EQ(child->Position(), (Vec3{3, 4, 0}));
        }
}

TEST_F(WorldEffectTest, TwoQuickCallsShowTwoOverlappingEffects) {
    BuildScene();
    WorldEffect::Instance->PlaySparkleAnim({1, 1, 0}, 1);
    Frames(1);
    WorldEffect::Instance->PlaySparkleAnim({1, 1, 0}, 1);
    EXPECT_EQ(Showing(*sparkle), 2);
    // Longer than the clip's 0.5 s, counted from the second call, so both effects have run out.
    Seconds(0.6);
    EXPECT_EQ(Showing(*sparkle), 0);
}

TEST_F(WorldEffectTest, TheFixedEffectShowsTheCallersPictureOrKeepsItsOwn) {
    BuildScene();
    const Sprite* trap = engine->Sprites().Find("traps/TrapFire");
    auto pictureOfShown = [&] {
        for (const Transform* child : fix->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf())
                return child->GetGameObject().GetComponent<WorldEffectAnimation>()->spriteRenderer->sprite;
        // The cast gives this return the same type as the one above, which a lambda without a
        // stated return type needs.
        return static_cast<const Sprite*>(nullptr);
    };
    WorldEffect::Instance->PlayFixedAnim({0, 0, 0}, trap, 1);
    EXPECT_EQ(pictureOfShown(), trap);
    // The Fix clip lasts 0.3 s, so by now the object is back in its pool. The next call has to get
    // that same object, still with the trap picture, for the last check to hold.
    Seconds(0.5);
    WorldEffect::Instance->PlayFixedAnim({0, 0, 0}, nullptr, 1);
    EXPECT_EQ(pictureOfShown(), trap) << "no picture: the object keeps the one it has";
}

TEST_F(WorldEffectTest, PlayByMomentUsesThatMomentsMakerAndAMomentWithoutOneShowsNothing) {
    BuildScene(0.5f);
    // The clip's 0.5 s times the factor 2.
    EXPECT_FLOAT_EQ(WorldEffect::Instance->Play(WorldEffectKind::Merge, {0, 0, 0}, 2), 1.0f);
    EXPECT_EQ(Showing(*sparkle), 1);
    // A moment without a maker returns 0 and logs no error, so callers may play it freely.
    EXPECT_FLOAT_EQ(WorldEffect::Instance->Play(WorldEffectKind::SlimeDying, {0, 0, 0}), 0.0f);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Mend: a template without a clip lasts 0 s and says so once, however often it plays.
TEST_F(WorldEffectTest, ATemplateWithoutAClipLastsNoTimeAndLogsOneError) {
    WorldEffectManager* bare = nullptr;
    // This test does not use BuildScene, so it has to set the sprite itself before the template is
    // built.
    own = engine->Sprites().Find("fx/Star");
    Scene([&](Engine& e) { bare = &MakeKind(e, "Bare", -1); });
    EXPECT_FLOAT_EQ(bare->CreateAnimationObject({0, 0, 0}, 1), 0.0f);
    // The factor 3 shows that the length stays 0 whatever it is multiplied by, and the second call
    // that the error is not repeated.
    EXPECT_FLOAT_EQ(bare->CreateAnimationObject({0, 0, 0}, 3), 0.0f);
    EXPECT_EQ(log.Count("no animation clip", Log::Level::Error), 1);
    // Even an effect of 0 s goes back by way of a frame, not inside the call that created it.
    Frames(1);
    EXPECT_EQ(Showing(*bare), 0) << "gone in the next frame";
}

}  // namespace
