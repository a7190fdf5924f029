// The save file's text format.
#include "save/SaveData.h"

#include <gtest/gtest.h>

// Fixes the exact text of a save record and the range of texts that Parse takes or refuses.
// Writing is compared character for character, while reading allows spacing and unknown keys. A
// refused text gives an empty result and fills in the error.
TEST(SaveDataTest, WritesTheCompactForm) {
    EXPECT_EQ((SaveData{37}).ToJson(), "{\"highSlimeSaveCount\":37}");
    EXPECT_EQ((SaveData{37}).ToJson().size(), 25u);
    EXPECT_EQ((SaveData{-4}).ToJson(), "{\"highSlimeSaveCount\":-4}");
    EXPECT_EQ((SaveData{0}).ToJson(), "{\"highSlimeSaveCount\":0}");
}

TEST(SaveDataTest, ReadsWhatItWritesAndWhatAHandMayHaveWritten) {
    struct Case {
        const char* text;
        int expected;
    };
    // A missing count reads as 0 and is no failure. The lowest value is spelled -2147483647 - 1
    // because 2147483648 alone does not fit an int.
    const Case cases[] = {
        {"{\"highSlimeSaveCount\":37}", 37},
        {"{}", 0},
        {"{\"other\":5,\"highSlimeSaveCount\":12,\"more\":[1,2]}", 12},
        {" { \"highSlimeSaveCount\" : 9 }\n", 9},
        {"\xEF\xBB\xBF{\"highSlimeSaveCount\":3}", 3},
        {"{\"highSlimeSaveCount\":-2147483648}", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        const auto parsed = SaveData::Parse(c.text);
        // Stops here on a refusal, since the next line dereferences the result.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->highSlimeSaveCount, c.expected) << c.text;
    }
}

TEST(SaveDataTest, RefusesWhatIsNotASaveRecord) {
    const char* cases[] = {
        "",                                   // empty (a torn write of old)
        "garbage",                            //
        "{\"highSlimeSaveCount\":",           // cut short
        "[37]",                               // not an object
        "37",                                 //
        "{\"highSlimeSaveCount\":\"37\"}",    // not an integer
        "{\"highSlimeSaveCount\":3.5}",       //
        "{\"highSlimeSaveCount\":4294967296}",  // out of range
    };
    for (const char* text : cases) {
        std::string error;
        // The result alone is not enough: a refusal must also leave a message for the caller.
        EXPECT_FALSE(SaveData::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
