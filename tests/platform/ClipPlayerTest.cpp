// The clip player: what a clip does to its object at given times (interpolated scale, colour
// and offset, stepped sprites and child activation), looping against holding the last
// frame, the default clip on enable, inactive players standing still, offsets put back when
// a clip stops, and an unknown clip name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HookRecorder.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ClipRunner.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace {

// A sprite with nothing but a name, which is enough here: a clip's sprite track refers to sprites
// by name, and the tests compare addresses, never pixels.
Sprite Named(const std::string& name) {
    Sprite sprite;
    sprite.name = name;
    return sprite;
}

// The tracks deliberately start and end at different times. Colour has no key before 0.25 s or
// after 0.75 s, so the cases can see the first key hold backwards and the last one hold forwards.
// Sprite and active keys step instead of blending: a/One stays up until 0.5 s, then a/Two.
constexpr const char* WALK = R"({"name": "Walk", "length": 1, "tracks": {
    "scale": [{"time": 0, "value": [1, 1]}, {"time": 0.5, "value": [2, 3]}, {"time": 1, "value": [1, 1]}],
    "color": [{"time": 0.25, "value": [1, 0, 0, 1]}, {"time": 0.75, "value": [0, 0, 1, 0.5]}],
    "sprite": [{"time": 0, "value": "a/One"}, {"time": 0.5, "value": "a/Two"}],
    "offset": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [4, -2]}],
    "active": {"Glow": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]}}})";
// LOOP is a placeholder, not JSON, so this text must have it replaced by true or false before it
// is parsed. The first scale key gives two numbers and the second three: a missing z counts as 1,
// so z runs from 1 to 2 while x and y run from 0 to 2.
constexpr const char* GROW = R"({"name": "Grow", "length": 1, "loop": LOOP, "tracks": {
    "scale": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 2, 2]}]}})";
constexpr const char* IDLE = R"({"name": "Idle", "length": 0})";

// Away from the origin, so that a clip offset added to the position can be told from one that
// overwrites it.
const Vec3 BASE{10, 20, 0};

class ClipPlayerTest : public ::testing::Test {
protected:
    // The sprites go in before the first clip is parsed, since WALK names them. The pointers kept
    // here stay good while later clips are added, because a library never moves its assets.
    ClipPlayerTest() {
        one = &sprites.Add(Named("a/One"));
        two = &sprites.Add(Named("a/Two"));
        walk = &Add(WALK);
        idle = &Add(IDLE);
        looping = &Add(std::string(GROW).replace(std::string(GROW).find("LOOP"), 4, "true"));
        holding = &Add(std::string(GROW).replace(std::string(GROW).find("LOOP"), 4, "false"));
    }
    // Parses a clip and stores it under a key made unique by the library's size. The two clips
    // named Grow thus become test/Grow2 and test/Grow3 and do not hide each other.
    const Clip& Add(const std::string& text) {
        Clip clip = ClipLibrary::Parse(JsonAsset::Parse(text, "clip.json"), sprites);
        clip.key = "test/" + clip.name + std::to_string(library.All().size());
        return library.Add(std::move(clip));
    }
    // A sprite object at BASE with a child "Glow" (inside "Body") and a player of `clips`.
    ClipPlayer& MakePlayer(std::vector<const Clip*> clips, std::string defaultClip = {}) {
        // The player is added last because a default clip starts as soon as the component is
        // added, so the position, the renderer and the children have to be there already. Glow
        // starts inactive, so finding it active proves the clip did it, and it sits a level down,
        // so the clip must look past direct children. Each call points glow at the newest object's
        // child.
        GameObject& object = engine.CreateObject("Block");
        object.transform.localPosition = BASE;
        object.AddComponent<SpriteRenderer>();
        GameObject& body = engine.CreateObject("Body", &object.transform);
        glow = &engine.CreateObject("Glow", &body.transform);
        glow->SetActive(false);
        return object.AddComponent<ClipPlayer>(std::move(clips), std::move(defaultClip));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.StepFixed();
    }

    // Members are destroyed in reverse order, so the engine goes before the libraries, the log
    // capture and the directory it was built on.
    SpriteLibrary sprites;
    ClipLibrary library;  // outlives the engine's players
    TempDir dir;
    LogCapture log;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    const Sprite* one = nullptr;
    const Sprite* two = nullptr;
    const Clip* walk = nullptr;
    const Clip* idle = nullptr;
    const Clip* looping = nullptr;
    const Clip* holding = nullptr;
    GameObject* glow = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

// Frame 15 is 0.25 s, halfway from the first scale key to the second: (1, 1) to (2, 3) gives (1.5,
// 2). The offset is a quarter of (4, -2), so (1, -0.5). At frame 30 the colour is midway between
// its keys at 0.25 s and 0.75 s, hence (0.5, 0, 0.5, 0.75).
TEST_F(ClipPlayerTest, AClipDrivesItsTracksAtTheTimesItsKeysSay) {
    ClipPlayer& player = MakePlayer({idle, walk});
    player.Play("Walk");
    const SpriteRenderer& sprite = *player.GetComponent<SpriteRenderer>();
    struct Case {
        int frame;  // 1/60 s each since Play
        Vec3 scale;
        Rgba color;
        const Sprite* shown;
        Vec3 offset;
        bool glowOn;
    };
    const Case cases[] = {
        {0, {1, 1, 1}, {1, 0, 0, 1}, one, {0, 0, 0}, true},  // posed at once, before any frame
        {15, {1.5f, 2, 1}, {1, 0, 0, 1}, one, {1, -0.5f, 0}, true},
        {30, {2, 3, 1}, {0.5f, 0, 0.5f, 0.75f}, two, {2, -1, 0}, false},
        {45, {1.5f, 2, 1}, {0, 0, 1, 0.5f}, two, {3, -1.5f, 0}, false},
        {60, {1, 1, 1}, {0, 0, 1, 0.5f}, two, {4, -2, 0}, false},
        {90, {1, 1, 1}, {0, 0, 1, 0.5f}, two, {4, -2, 0}, false},  // held at the end
    };
    int frame = 0;
    for (const Case& c : cases) {
        // Steps only the difference from the previous case, so the cases must be listed in rising
        // frame order. The first steps nothing and sees the pose Play itself sets.
        Frames(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        ExpectNear(player.GetTransform().localScale, c.scale);
        EXPECT_NEAR(sprite.color.r, c.color.r, 1e-4);
        EXPECT_NEAR(sprite.color.b, c.color.b, 1e-4);
        EXPECT_NEAR(sprite.color.a, c.color.a, 1e-4);
        EXPECT_EQ(sprite.sprite, c.shown);
        ExpectNear(player.GetTransform().localPosition, BASE + c.offset);
        EXPECT_EQ(glow->ActiveSelf(), c.glowOn);
        // The clip counts as finished on the very frame its length is reached, yet it remains the
        // current clip.
        EXPECT_EQ(player.IsPlaying(), c.frame < 60);
        EXPECT_EQ(player.CurrentClip(), walk);
    }
}

// A clip marked as a pulse holds its resting scale (its last key) under reduced motion, its
// other tracks playing as ever; without reduced motion, and for a clip that is no pulse, the
// scale moves.
TEST_F(ClipPlayerTest, APulseHoldsItsRestingScaleUnderReducedMotion) {
    // Frame 15 lands on the middle key at 0.25 s, where the scale is furthest from rest: 1.4 if it
    // moves, 1 if it is held. Alpha is halfway, 0.5, in both cases.
    const Clip* pulse = &Add(R"({"name": "Pop", "length": 0.5, "pulse": true, "tracks": {
        "scale": [{"time": 0, "value": [0.2, 0.2]}, {"time": 0.25, "value": [1.4, 1.4]}, {"time": 0.5, "value": [1, 1]}],
        "color": [{"time": 0, "value": [1, 1, 1, 0]}, {"time": 0.5, "value": [1, 1, 1, 1]}]}})");
    struct Case {
        const char* what;
        const Clip* clip;
        bool reduced;
        Vec3 scaleAtQuarter;
    };
    const Case cases[] = {{"a pulse, reduced", pulse, true, {1, 1, 1}},
                          {"a pulse", pulse, false, {1.4f, 1.4f, 1}},
                          {"no pulse, reduced", holding, true, {0.5f, 0.5f, 1.25f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting belongs to the engine, which all the cases share, so each case sets it anew
        // before its player starts.
        engine.GetPresentation().reduceMotion = c.reduced;
        ClipPlayer& player = MakePlayer({c.clip});
        player.Play(c.clip->name);
        Frames(15);
        ExpectNear(player.GetTransform().localScale, c.scaleAtQuarter);
        // Only the pulse has a colour track to check.
        if (c.clip == pulse) {
            EXPECT_NEAR(player.GetComponent<SpriteRenderer>()->color.a, 0.5f, 1e-3);
        }
        engine.Destroy(player.GetGameObject());
        Frames(1);
    }
}

TEST_F(ClipPlayerTest, ALoopingClipWrapsAndAnotherHoldsItsLastFrame) {
    struct Case {
        const char* what;
        bool loop;
        float scaleAt90;  // 1.5 s after Play
        bool playingAt90;
    };
    // After 1.5 s a clip of length 1 has wrapped to 0.5 s, where the scale from 0 to 2 is at 1;
    // the one that does not loop stays at 2.
    const Case cases[] = {{"looping", true, 1, true}, {"holding", false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both clips are named Grow, so the player gets just the one under test.
        ClipPlayer& player = MakePlayer({c.loop ? looping : holding});
        player.Play("Grow");
        Frames(90);
        EXPECT_NEAR(player.GetTransform().localScale.x, c.scaleAt90, 1e-4);
        EXPECT_EQ(player.IsPlaying(), c.playingAt90);
        EXPECT_EQ(player.CurrentClip(), c.loop ? looping : holding);
        engine.Destroy(player.GetGameObject());
        Frames(1);
    }
}

TEST_F(ClipPlayerTest, TheDefaultClipPlaysOnEachEnableAndAnInactivePlayerStandsStill) {
    ClipPlayer& player = MakePlayer({idle, holding}, "Grow");
    EXPECT_EQ(player.DefaultClip(), holding);
    EXPECT_EQ(player.CurrentClip(), holding);  // enabled as it was added
    Frames(30);
    EXPECT_NEAR(player.GetTransform().localScale.x, 1, 1e-4);

    player.GetGameObject().SetActive(false);  // back in its pool, say
    // Deactivating drops the current clip but leaves the scale where it was; only an offset is put
    // back.
    EXPECT_EQ(player.CurrentClip(), nullptr);
    Frames(30);
    EXPECT_NEAR(player.GetTransform().localScale.x, 1, 1e-4);  // not advanced while inactive

    player.GetGameObject().SetActive(true);  // taken again: the default clip starts over
    EXPECT_EQ(player.CurrentClip(), holding);
    // The first pose is applied on enabling, before any frame is stepped.
    EXPECT_NEAR(player.GetTransform().localScale.x, 0, 1e-4);
    Frames(15);
    EXPECT_NEAR(player.GetTransform().localScale.x, 0.5f, 1e-4);

    player.SetEnabled(false);
    Frames(15);
    EXPECT_NEAR(player.GetTransform().localScale.x, 0.5f, 1e-4);
    // A disabled player is off the engine's list even though its component still exists.
    EXPECT_EQ(engine.Clips().Count(), 0u);
}

TEST_F(ClipPlayerTest, TheOffsetGoesBackWhenTheClipStops) {
    struct Case {
        const char* what;
        std::function<void(ClipPlayer&)> stop;
    };
    const std::vector<Case> cases = {
        {"Stop", [](ClipPlayer& p) { p.Stop(); }},
        {"another clip plays", [](ClipPlayer& p) { p.Play("Idle"); }},
        {"the same clip restarts", [](ClipPlayer& p) { p.Play("Walk"); }},
        {"the object is deactivated", [](ClipPlayer& p) { p.GetGameObject().SetActive(false); }},
        {"the player is disabled", [](ClipPlayer& p) { p.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipPlayer& player = MakePlayer({walk, idle});
        player.Play("Walk");
        // A third of a second in, the offset is about (1.33, -0.67), so there is something to put
        // back.
        Frames(20);
        EXPECT_NE(player.GetTransform().localPosition, BASE);
        c.stop(player);
        // No frame is stepped after the stop, so the position must be restored within the call
        // itself.
        EXPECT_EQ(player.GetTransform().localPosition, BASE);
        engine.Destroy(player.GetGameObject());
        Frames(1);
    }
}

TEST_F(ClipPlayerTest, AnUnknownClipNameIsOneErrorAndChangesNothing) {
    ClipPlayer& player = MakePlayer({walk, idle});
    player.Play("Walk");
    Frames(10);
    // The failed request neither stops nor restarts Walk: its play time still reads the ten frames
    // stepped before.
    player.Play("Run");
    EXPECT_EQ(log.Count("ClipPlayer on 'Block': no clip named 'Run'", Log::Level::Error), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(player.CurrentClip(), walk);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_NEAR(player.PlayTime(), 10.0f / 60, 1e-5);
}

TEST_F(ClipPlayerTest, APlayerKnowsItsClipsInOrderAndTheirLengths) {
    ClipPlayer& player = MakePlayer({walk, idle, holding});
    EXPECT_EQ(player.Clips(), (std::vector<const Clip*>{walk, idle, holding}));
    EXPECT_EQ(player.ClipLength("Walk"), 1.0f);
    EXPECT_EQ(player.ClipLength("Idle"), 0.0f);
    EXPECT_EQ(player.DefaultClip(), nullptr);
    EXPECT_EQ(player.CurrentClip(), nullptr);  // no default clip: nothing plays on enable
}

// With an Image in place of a SpriteRenderer, the same sprite and colour tracks go to the image.
// At 0.5 s the second sprite key has been reached and blue is halfway from 0 to 1. The object has
// no Glow child, and the other tracks play regardless.
TEST_F(ClipPlayerTest, OnAUiObjectTheClipDrivesTheImage) {
    GameObject& object = engine.CreateObject("UiBlock");
    auto& image = object.AddComponent<Image>();
    auto& player = object.AddComponent<ClipPlayer>(std::vector<const Clip*>{walk});
    player.Play("Walk");
    Frames(30);
    EXPECT_EQ(image.sprite, two);
    EXPECT_NEAR(image.color.b, 0.5f, 1e-4);
}

TEST_F(ClipPlayerTest, ADestroyedPlayerLeavesTheEnginesList) {
    ClipPlayer& player = MakePlayer({walk}, "Walk");
    // The default clip put the player on the list as it was added, without a call to Play.
    EXPECT_EQ(engine.Clips().Count(), 1u);
    engine.Destroy(player.GetGameObject());
    Frames(2);
    EXPECT_EQ(engine.Clips().Count(), 0u);
}

}  // namespace
