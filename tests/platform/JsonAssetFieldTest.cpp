// Reading the fields of a data asset: each read names the file and the JSON pointer of a
// field that is missing or of the wrong kind, and a missing file is named as well.
#include "platform/JsonAsset.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/TempDir.h"

namespace {

// Checks typed reads on parsed JSON against exact values and exact refusal messages. Three of the
// tests parse text held in memory under a name passed as an argument, so the name in each message
// comes from that argument; the last one writes real files into a temporary directory. Refusal
// turns a throwing read into its message, which lets a table compare plain strings. The odd values
// in TUNING serve particular cases: the slimeCount of -1 breaks a minimum of 0, and the names with
// "/" and "~" need escapes in a pointer.
constexpr const char* TUNING = R"({
  "damage": 10,
  "speed": 2.5,
  "endless": true,
  "title": "Slime Lane",
  "waveDatas": [ { "slimeCount": 3 }, { "slimeCount": -1 } ],
  "colors": { "a/b": 1, "m~n": 2 }
})";

// The message of the AssetError `read` throws, or "" if it throws none.
std::string Refusal(const std::function<void()>& read) {
    // Only AssetError becomes a message; an exception of another type passes through and fails the
    // test. No expected message is empty, so a read that wrongly succeeds also shows up as a
    // mismatch.
    try {
        read();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(JsonAssetFieldTest, ReadsFieldsOfTheRightKind) {
    const JsonAsset asset = JsonAsset::Parse(TUNING, "assets/game/GameData.json");
    EXPECT_EQ(asset.Name(), "assets/game/GameData.json");
    EXPECT_EQ(asset.Int("/damage"), 10);
    // Both bounds are inclusive: the value 3 passes with a maximum of 3.
    EXPECT_EQ(asset.Int("/waveDatas/0/slimeCount", 0, 3), 3);
    EXPECT_FLOAT_EQ(asset.Float("/speed"), 2.5f);
    EXPECT_FLOAT_EQ(asset.Float("/damage"), 10.0f);  // an integer is a number too
    EXPECT_TRUE(asset.Bool("/endless"));
    EXPECT_EQ(asset.String("/title"), "Slime Lane");
    EXPECT_EQ(asset.Array("/waveDatas").size(), 2u);
    EXPECT_EQ(asset.Object("/colors").size(), 2u);
    // Pointer escapes: "~1" is a slash and "~0" a tilde inside a member name.
    EXPECT_EQ(asset.Int("/colors/a~1b"), 1);
    EXPECT_EQ(asset.Int("/colors/m~0n"), 2);
    EXPECT_TRUE(asset.Has("/waveDatas/1/slimeCount"));
    EXPECT_FALSE(asset.Has("/waveDatas/2"));
    // Has answers false for a malformed pointer, while At in the next test reports one as missing.
    EXPECT_FALSE(asset.Has("no leading slash"));
}

TEST(JsonAssetFieldTest, AWrongOrMissingFieldIsRefusedNamingFileAndPointer) {
    const JsonAsset asset = JsonAsset::Parse(TUNING, "assets/game/GameData.json");
    struct Case {
        std::function<void()> read;
        const char* error;
    };
    // The message follows the bounds given: a minimum alone is completed with the int32 maximum,
    // and a call without bounds names no range. An empty pointer, the whole document, is printed
    // as "/".
    const std::vector<Case> cases = {
        {[&] { asset.Int("/waveDatas/1/slimeCount", 0); },
         "assets/game/GameData.json: /waveDatas/1/slimeCount: expected an integer from 0 to 2147483647"},
        {[&] { asset.Int("/damage", 0, 5); }, "assets/game/GameData.json: /damage: expected an integer from 0 to 5"},
        {[&] { asset.Int("/speed"); }, "assets/game/GameData.json: /speed: expected an integer"},
        {[&] { asset.Int("/title"); }, "assets/game/GameData.json: /title: expected an integer"},
        {[&] { asset.Float("/title"); }, "assets/game/GameData.json: /title: expected a number"},
        {[&] { asset.Bool("/damage"); }, "assets/game/GameData.json: /damage: expected true or false"},
        {[&] { asset.String("/endless"); }, "assets/game/GameData.json: /endless: expected a string"},
        {[&] { asset.Array("/colors"); }, "assets/game/GameData.json: /colors: expected an array"},
        {[&] { asset.Object("/waveDatas"); }, "assets/game/GameData.json: /waveDatas: expected an object"},
        {[&] { asset.Int("/waveDatas/2/slimeCount"); }, "assets/game/GameData.json: /waveDatas/2/slimeCount: missing"},
        {[&] { asset.Int("/lives"); }, "assets/game/GameData.json: /lives: missing"},
        {[&] { asset.At("/waveDatas/x"); }, "assets/game/GameData.json: /waveDatas/x: missing"},
        {[&] { asset.At("damage"); }, "assets/game/GameData.json: damage: missing"},
        {[&] { asset.Fail("", "expected one object"); }, "assets/game/GameData.json: /: expected one object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(Refusal(c.read), c.error);
    }
}

TEST(JsonAssetFieldTest, ANumberTooLargeForAFloatIsRefused) {
    // 1e39 fits a double but lies beyond the largest float, about 3.4e38, so only the narrowing
    // can refuse it; -3e38 is still inside.
    const JsonAsset asset = JsonAsset::Parse(R"({"far": 1e39, "near": -3e38})", "data.json");
    EXPECT_EQ(Refusal([&] { asset.Float("/far"); }), "data.json: /far: expected a finite number");
    EXPECT_FLOAT_EQ(asset.Float("/near"), -3e38f);
}

TEST(JsonAssetFieldTest, LoadNamesTheFileThatCannotBeRead) {
    TempDir dir;
    // The text stops after 11 bytes, so the parser reports byte 12, the position just past the
    // end.
    dir.Write("broken.json", "{\"damage\": ");
    dir.Write("good.json", "{\"damage\": 4}");
    EXPECT_EQ(JsonAsset::Load(dir / "good.json", "assets/good.json").Int("/damage"), 4);
    // Without a second argument the path itself becomes the asset's name.
    EXPECT_EQ(JsonAsset::Load(dir / "good.json").Name(), (dir / "good.json").string());
    EXPECT_EQ(Refusal([&] { JsonAsset::Load(dir / "missing.json", "assets/missing.json"); }),
              "assets/missing.json: Could not find file '" + (dir / "missing.json").string() + "'.");
    EXPECT_EQ(Refusal([&] { JsonAsset::Load(dir / "broken.json", "assets/broken.json"); }),
              "assets/broken.json: not valid JSON (byte 12)");
}

}  // namespace
