// The scenery and effects builders from the game's own assets/scenes/Effects.json, in a scene
// of the test's own: every moment's effect shows and goes back to its pool, the birds and
// clouds drift in view, the cat changes moods, and the background stands in view.
#include <gtest/gtest.h>

#include "camera/CameraInfo.h"
#include "effects/Background.h"
#include "effects/BirdDeco.h"
#include "effects/CatAppearance.h"
#include "effects/CloudDeco.h"
#include "effects/DecoSpawner.h"
#include "effects/FxFixture.h"
#include "effects/WorldEffect.h"
#include "effects/WorldEffectAnimation.h"
#include <set>
#include "platform/JsonAsset.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/EffectsBuilder.h"

namespace {

// Builds the background, effects, decorations and cat from the real asset file into a small scene,
// then runs frames and watches what they do. SetUp loads the data first, because the scene's build
// step reads it, and keeps the spawner and the cat for the tests. Most tests let time pass and
// look at active objects, positions, triggers or colours. The last one needs no running scene and
// feeds altered JSON to the parser.
class EffectsBuilderTest : public FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        data = EffectsBuilder::LoadEffectsData(SLIMELANE_TEST_ASSETS);
        Scene([this](Engine& e) {
            GameObject& cameraObject = e.CreateObject("Main Camera");
            cameraObject.tag = "MainCamera";
            cameraObject.transform.localPosition = {0, 0, -10};
            auto& camera = cameraObject.AddComponent<Camera>();
            camera.orthographicSize = 16.875f;
            cameraObject.AddComponent<CameraInfo>(&camera);
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Canvas>();
            // Stands in for the game's board: BuildWorldEffects is handed this object, so it has
            // to exist, with its size, before that call.
            GameObject& frame = e.CreateObject("BoardFrame", &canvas.transform);
            frame.AddComponent<RectTransform>().sizeDelta = {560, 560};
            EffectsBuilder::BuildBackground(e, data);
            EffectsBuilder::BuildWorldEffects(e, data, &frame);
            spawner = EffectsBuilder::BuildDecorations(e, data);
            cat = &EffectsBuilder::BuildCat(e, data);
        });
    }
    EffectsData data;
    // Both point at components of objects made in the engine's scene, so the fixture does not own
    // them. They are null until the scene is built.
    DecoSpawner* spawner = nullptr;
    CatAppearance* cat = nullptr;
};

TEST_F(EffectsBuilderTest, EveryMomentOfPlayShowsItsEffectAndItGoesBack) {
    ASSERT_NE(WorldEffect::Instance, nullptr);
    const Sprite* trap = engine->Sprites().Find("traps/TrapWater");
    // All kinds are played with no frame in between, so they must be on show together and none may
    // take another's object.
    for (std::size_t k = 0; k < WORLD_EFFECT_KIND_COUNT; ++k) {
        const auto kind = static_cast<WorldEffectKind>(k);
        SCOPED_TRACE(std::string(WorldEffectKindName(kind)));
        const float stays = WorldEffect::Instance->Play(kind, {4, 2, 0}, trap);
        EXPECT_GT(stays, 0.2f);
        EXPECT_LT(stays, 1.5f);
    }
    // A reference to the engine's own list, so each later count sees its current state.
    const auto& all = engine->Objects();
    auto shown = [&] {
        int count = 0;
        // Pooled objects may still exist after their effect ends, so only those active in the
        // hierarchy count as shown.
        for (const auto& object : all)
            if (object->GetComponent<WorldEffectAnimation>() && object->ActiveInHierarchy()) ++count;
        return count;
    };
    EXPECT_EQ(shown(), static_cast<int>(WORLD_EFFECT_KIND_COUNT));
    // Each effect promised to stay less than 1.5 seconds, so by now all must be gone.
    Seconds(1.5);
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(EffectsBuilderTest, BirdsAndCloudsDriftInViewAndTheCatChangesMoods) {
    ASSERT_NE(spawner, nullptr);
    EXPECT_GE(spawner->birdDeco->ActivePieceCount(), 1);
    EXPECT_GE(spawner->cloudDeco->ActivePieceCount(), 1);
    const Vec3 birdStart = spawner->birdDeco->GetTransform().Position();
    Seconds(2);
    EXPECT_GT((spawner->birdDeco->GetTransform().Position() - birdStart).Length(), 1);

    std::set<std::string> moods;
    // Makes 60 passes of 30 frames, 1800 in all. That is more than one mood cycle, which the fur
    // test below takes as 22 * 60 = 1320 frames.
    for (int i = 0; i < 30 * 60; i += 30) {
        Frames(30);
        moods.insert(std::string(cat->animator->CurrentTrigger()));
    }
    // Comparing whole sets means that every mood must turn up and that no other trigger, not even
    // an empty one, was seen.
    EXPECT_EQ(moods, (std::set<std::string>{"Idle", "Touch", "Sleep"}));
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Mend: each mood's clip set the fur's colour outright, so falling asleep or waking up swapped
// the orange fur for the dusky one from one frame to the next. Now the tint eases: over two
// whole mood cycles it never moves far in a frame, yet the sleeping cat is dusky and the
// awake one its own colour.
TEST_F(EffectsBuilderTest, TheCatsFurEasesBetweenMoodsInsteadOfSwapping) {
    const auto* fur = cat->GetGameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(fur, nullptr);
    // A channel runs from 0 to 1, so a full change spread over the fade moves step / tintFade per
    // frame: with a step of 1/60 s and a fade of 0.5 s, about 0.033. A sudden swap to a distant
    // colour exceeds that.
    const float mostPerFrame = static_cast<float>(engine->FixedStep()) / data.cat.tintFade;  // the whole way per fade
    Rgba last = fur->color;
    bool slept = false, wokeAgain = false;
    for (int frame = 0; frame < 2 * 22 * 60; ++frame) {
        Frames(1);
        const Rgba now = fur->color;
        // Red, green and blue are each held to the limit, with a little room for float rounding.
        // Alpha is not checked.
        for (const auto& [a, b] : {std::pair{last.r, now.r}, std::pair{last.g, now.g}, std::pair{last.b, now.b}})
            ASSERT_LE(std::fabs(a - b), mostPerFrame + 1e-4f) << "frame " << frame;
        // The comparison is exact, so the fade has to land on the tint itself and not just come
        // near it.
        if (now == data.cat.sleepTint) slept = true;
        // The plain colour counts only after a sleep has been seen, or a cat that starts awake
        // would pass at once.
        if (slept && now == Rgba{1, 1, 1, 1}) wokeAgain = true;
        last = now;
    }
    EXPECT_TRUE(slept);
    EXPECT_TRUE(wokeAgain);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// SetUp has already built the decorations in this scene, so the second call returns null instead
// of another spawner.
TEST_F(EffectsBuilderTest, ASecondBuildOfTheDecorationsMakesNothing) {
    EXPECT_EQ(EffectsBuilder::BuildDecorations(*engine, data), nullptr);
}

TEST_F(EffectsBuilderTest, BadEffectsDataIsRefusedWithThePointer) {
    // Returns the message of an AssetError, or an empty string if the data was accepted. Any other
    // exception escapes and fails the test.
    auto error = [](const std::string& text) {
        try {
            EffectsData::FromJson(JsonAsset::Parse(text, "Effects.json"));
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // A small record that is accepted as it stands. It leaves out sleepTint and tintFade, which
    // shows that both are optional.
    nlohmann::json good = nlohmann::json::parse(R"({"effects": [], "birds": {"sprites": ["a"], "count": 1, "speed": 1,
        "spawnTime": 1, "spacing": 1}, "clouds": {"sprites": ["a"], "count": 1, "speed": 1, "spawnTime": 1, "spacing": 1},
        "background": {"sprite": "a"}, "cat": {"sprite": "a", "position": [0, 0], "clips": {"Idle": "a", "Touch": "a",
        "Sleep": "a"}, "moods": []}})");
    // Without this check, the refusals below could come from a fault in the base record and not
    // from the value put in.
    EXPECT_EQ(error(good.dump()), "");
    // Changes one place in a fresh copy, so the cases do not affect each other. Indexing with a
    // JSON pointer also creates what is not there yet, such as /effects/0 in the empty array.
    auto with = [&](const char* pointer, nlohmann::json value) {
        nlohmann::json copy = good;
        copy[nlohmann::json::json_pointer(pointer)] = value;
        return error(copy.dump());
    };
    EXPECT_NE(with("/effects/0", {{"kind", "Boom"}, {"clip", "x"}, {"sprite", "x"}, {"poolSize", 1}}).find("/effects/0/kind"), std::string::npos);
    EXPECT_NE(with("/birds/spawnTime", 0).find("/birds/spawnTime"), std::string::npos);
    EXPECT_NE(with("/cat/moods/0", {{"trigger", "Dance"}, {"seconds", 1}}).find("/cat/moods/0/trigger"), std::string::npos);
    // The middle channel of 2 lies outside the range of a colour, and the error names the whole
    // tint, not the channel.
    EXPECT_NE(with("/cat/sleepTint", {0.5, 2, 0.5}).find("/cat/sleepTint"), std::string::npos);
    // A fade of zero seconds is refused; the fur test above divides by this value.
    EXPECT_NE(with("/cat/tintFade", 0).find("/cat/tintFade"), std::string::npos);
}

}  // namespace
