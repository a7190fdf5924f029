// Loading animation clips: the game's own clips load, keys come from the folder layout, and a
// broken clip is refused with one message naming the file and the JSON pointer.
#include "platform/anim/ClipLibrary.h"

#include <gtest/gtest.h>

#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "support/TempDir.h"

namespace {

// A name is all that a clip's sprite track needs to find its sprite.
Sprite Named(const std::string& name) {
    Sprite sprite;
    sprite.name = name;
    return sprite;
}

// Runs on the game's real assets, so renaming a clip file or changing the keys of block/Appear or
// block/Complete can fail this test without any change in the code.
TEST(ClipLibraryTest, TheGamesClipsLoadAndPopAsAuthored) {
    SpriteLibrary sprites;
    // The sprites come first: loading a clip looks up each sprite its tracks name and refuses the
    // clip if one is missing.
    sprites.LoadFolder(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "sprites");
    ClipLibrary library;
    library.LoadFolder(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "anim", sprites);
    for (const char* key : {"block/Appear", "block/Complete", "block/Fly", "block/Idle", "trap/Appear", "trap/Idle",
                            "trap/Fix"}) {
        SCOPED_TRACE(key);
        // Stops the test at the first missing clip, so the dereferences below do not meet a null.
        ASSERT_NE(library.Find(key), nullptr);
    }
    const Clip& appear = *library.Find("block/Appear");
    EXPECT_EQ(appear.name, "Appear");
    EXPECT_FALSE(appear.loop);
    EXPECT_EQ(appear.scale.front().value, (Vec3{0, 0, 1}));
    EXPECT_EQ(appear.scale.back().value, (Vec3{1, 1, 1}));
    // The last scale key sits exactly at the clip's end. As the clip does not loop, the block
    // reaches full size there and keeps it.
    EXPECT_EQ(appear.scale.back().time, appear.length);
    EXPECT_EQ(library.Find("block/Complete")->active.front().child, "Glow");
}

// Each text breaks one rule, and the whole message is compared, so the file, the pointer and the
// wording are all fixed here.
TEST(ClipLibraryTest, ABrokenClipIsRefusedNamingTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Key times must strictly rise, so two keys at 0.2 are refused like 0.2 followed by 0.1, and
    // none may lie past the clip's length. Length 0 is refused only for a looping clip. In a JSON
    // pointer a slash within a name is written ~1, which turns the child "Fx/Glow" into Fx~1Glow.
    // The last text is 77 bytes long, so byte 78 is the point where the input ends too early.
    const Case cases[] = {
        {R"({"name": "X", "length": -1})", "bad.json: /length: expected a length of 0 or more seconds"},
        {R"({"length": 1})", "bad.json: /name: missing"},
        {R"({"name": "X", "length": 0, "loop": true})", "bad.json: /length: a looping clip needs a length above 0"},
        {R"({"name": "X", "length": 1, "speed": 2})", "bad.json: /speed: unknown field"},
        {R"({"name": "X", "length": 1, "tracks": {"rotation": []}})", "bad.json: /tracks/rotation: unknown field"},
        {R"({"name": "X", "length": 1, "tracks": {"scale": [{"time": 0.2, "value": [1, 1]},
                                                            {"time": 0.1, "value": [2, 2]}]}})",
         "bad.json: /tracks/scale/1/time: keys out of order (0.1 is not after 0.2)"},
        {R"({"name": "X", "length": 1, "tracks": {"scale": [{"time": 0.2, "value": [1, 1]},
                                                            {"time": 0.2, "value": [2, 2]}]}})",
         "bad.json: /tracks/scale/1/time: keys out of order (0.2 is not after 0.2)"},
        {R"({"name": "X", "length": 0.5, "tracks": {"color": [{"time": 0, "value": [1, 1, 1]},
                                                              {"time": 0.6, "value": [1, 1, 1]}]}})",
         "bad.json: /tracks/color/1/time: after the end of the clip (0.5)"},
        {R"({"name": "X", "length": 1, "tracks": {"scale": [{"time": -0.1, "value": [1, 1]}]}})",
         "bad.json: /tracks/scale/0/time: expected a time of 0 or more seconds"},
        {R"({"name": "X", "length": 1, "tracks": {"sprite": [{"time": 0, "value": "a/Missing"}]}})",
         "bad.json: /tracks/sprite/0/value: no sprite named 'a/Missing'"},
        {R"({"name": "X", "length": 1, "tracks": {"color": [{"time": 0, "value": [1, 1.5, 1]}]}})",
         "bad.json: /tracks/color/0/value/1: expected a colour channel from 0 to 1"},
        {R"({"name": "X", "length": 1, "tracks": {"scale": [{"time": 0, "value": [1]}]}})",
         "bad.json: /tracks/scale/0/value: expected [x, y] or [x, y, z]"},
        {R"({"name": "X", "length": 1, "tracks": {"offset": []}})", "bad.json: /tracks/offset: a track needs at least one key"},
        {R"({"name": "X", "length": 1, "tracks": {"offset": [{"time": 0, "valeu": [1, 1]}]}})",
         "bad.json: /tracks/offset/0/valeu: unknown field"},
        {R"({"name": "X", "length": 1, "tracks": {"active": {"Fx/Glow": [{"time": 0, "value": 1}]}}})",
         "bad.json: /tracks/active/Fx~1Glow/0/value: expected true or false"},
        {R"({"name": "X", "length": 1, "tracks": {"scale": [{"time": 0, "value": [1, 1]},)",
         "bad.json: not valid JSON (byte 78)"},
    };
    // One known sprite, so the case with 'a/Missing' fails for its name and not because the
    // library is empty.
    SpriteLibrary sprites;
    sprites.Add(Named("a/One"));
    for (const Case& c : cases) {
        try {
            // Both parses stand inside the try: the unfinished text already fails as JSON, the
            // others when the clip is read from it.
            ClipLibrary::Parse(JsonAsset::Parse(c.text, "bad.json"), sprites);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
}

TEST(ClipLibraryTest, AFolderIsLoadedByPathAndABrokenFileStopsTheLoadNamingIt) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() / "block");
    dir.Write("block/Pop.json", R"({"name": "Pop", "length": 0.2})");
    dir.Write("Top.json", R"({"name": "Top", "length": 1, "loop": true})");
    dir.Write("notes.txt", "not a clip");
    // Left empty, as no clip here has a sprite track.
    SpriteLibrary sprites;
    ClipLibrary library;
    library.LoadFolder(dir.Path(), sprites);
    ASSERT_NE(library.Find("block/Pop"), nullptr);
    EXPECT_EQ(library.Find("block/Pop")->name, "Pop");
    EXPECT_EQ(library.Require("Top", "scene").length, 1.0f);
    EXPECT_EQ(library.All().size(), 2u);
    // For a missing key Require throws, where Find gives null.
    EXPECT_THROW(library.Require("block/Gone", "scene"), AssetError);

    // The good clips stay beside the broken one, so one bad file is enough to make the whole load
    // throw.
    dir.Write("block/Worse.json", R"({"name": "Worse", "length": "long"})");
    ClipLibrary broken;
    try {
        broken.LoadFolder(dir.Path(), sprites);
        ADD_FAILURE() << "a broken clip was accepted";
    } catch (const AssetError& e) {
        // From a folder load the message starts with the file's full path, not just its name, so
        // equal names in different subfolders can be told apart.
        EXPECT_EQ(std::string(e.what()), (dir.Path() / "block/Worse.json").string() + ": /length: expected a number");
    }
}

}  // namespace
