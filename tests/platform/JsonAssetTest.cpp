// Reading data assets: a broken file is refused with an AssetError that names it, whatever
// the kind of damage, and an integer is read as the number the file holds.
#include "platform/JsonAsset.h"

#include <gtest/gtest.h>

// Feeds JsonAsset damaged text, integers beyond 64 bits signed and groups of the wrong kind, and
// compares each refusal with its exact message. The refusal tests walk a table: the call sits in a
// try block, the line after it records a failure if nothing was thrown, and the handler compares
// the text of the AssetError. Another exception type is not caught there and fails the test. The
// last test covers the opposite side, where Has must answer without throwing.
TEST(JsonAssetTest, BrokenTextIsRefusedAsAnAssetError) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first text ends after 10 bytes, so the error is at byte 11. The other two are valid JSON
    // syntax, but 1e400 exceeds the largest double, about 1.8e308, and their message gives no byte
    // position.
    const Case cases[] = {
        {R"({"damage":)", "data.json: not valid JSON (byte 11)"},
        {R"({"damage":1e400})", "data.json: not valid JSON (a number is too large)"},
        {R"({"damage":-1e400})", "data.json: not valid JSON (a number is too large)"},
    };
    for (const Case& c : cases) {
        try {
            JsonAsset::Parse(c.text, "data.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
}

TEST(JsonAssetTest, IntegersPastTheSigned64BitRangeAreOutOfRangeNotWrapped) {
    struct Case {
        const char* text;
        int32_t min;
        const char* error;
    };
    // 18446744073709551615 is 2^64 - 1, which would wrap to -1 as a signed 64-bit number and then
    // pass a minimum of INT32_MIN. 9223372036854775808 is 2^63, one past the signed maximum.
    const Case cases[] = {
        {R"({"n":18446744073709551615})", INT32_MIN, "data.json: /n: expected an integer from -2147483648 to 2147483647"},
        {R"({"n":9223372036854775808})", INT32_MIN, "data.json: /n: expected an integer from -2147483648 to 2147483647"},
        {R"({"n":18446744073709551615})", 0, "data.json: /n: expected an integer from 0 to 2147483647"},
    };
    for (const Case& c : cases) {
        const JsonAsset asset = JsonAsset::Parse(c.text, "data.json");
        try {
            const int32_t value = asset.Int("/n", c.min);
            ADD_FAILURE() << "read " << c.text << " as " << value;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
    // The two ends of the int32 range are themselves accepted.
    EXPECT_EQ(JsonAsset::Parse(R"({"n":2147483647})", "data.json").Int("/n"), 2147483647);
    EXPECT_EQ(JsonAsset::Parse(R"({"n":-2147483648})", "data.json").Int("/n"), INT32_MIN);
}

TEST(JsonAssetTest, AGroupThatIsNoObjectIsRefusedNotReadAsDefaults) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* error;
    };
    // The message names the first value on the path that cannot be entered, not the full pointer:
    // with "lane" at 42, "/lane/slime/scale" is refused at "/lane". An explicit null counts as a
    // wrong kind, not as an absent group.
    const Case cases[] = {
        {R"({"lane":null})", "/lane/map", "scene.json: /lane: expected an object"},
        {R"({"lane":"x"})", "/lane/map", "scene.json: /lane: expected an object"},
        {R"({"lane":42})", "/lane/slime/scale", "scene.json: /lane: expected an object"},
        {R"({"lane":[]})", "/lane/map", "scene.json: /lane: expected an object"},
        {R"({"lane":{"slime":true}})", "/lane/slime/scale", "scene.json: /lane/slime: expected an object"},
        {R"({"lane":{"slime":{"sprites":"x"}}})", "/lane/slime/sprites/0", "scene.json: /lane/slime/sprites: expected an object"},
    };
    for (const Case& c : cases) {
        const JsonAsset asset = JsonAsset::Parse(c.text, "scene.json");
        try {
            // The result is dropped because returning at all, even false, is the failure.
            asset.Has(c.pointer);
            ADD_FAILURE() << "read " << c.pointer << " of " << c.text << " as absent";
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.text;
        }
    }
}

TEST(JsonAssetTest, AnOptionalFieldIsAbsentOnlyWhenItsObjectOrListLacksIt) {
    const JsonAsset asset = JsonAsset::Parse(R"({"lane":{"slime":{"sprites":["a"]}},"empty":{}})", "scene.json");
    EXPECT_TRUE(asset.Has("/lane"));
    EXPECT_TRUE(asset.Has("/lane/slime/sprites/0"));
    EXPECT_FALSE(asset.Has("/lane/slime/sprites/1"));
    EXPECT_FALSE(asset.Has("/lane/map"));
    // The walk ends at "map", which the empty object lacks, so "deeper" is never looked up and
    // nothing is thrown.
    EXPECT_FALSE(asset.Has("/empty/map/deeper"));
    EXPECT_FALSE(asset.Has("/board"));
    EXPECT_TRUE(asset.Has(""));
}
