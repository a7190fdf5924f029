// The game's tuning table: a member the game does not read (a misspelt one) is named in one
// warning, and the members it knows still count; the matched repair's heal and its range.
#include "core/GameData.h"

#include <gtest/gtest.h>

#include "platform/JsonAsset.h"
#include "platform/Log.h"

TEST(GameDataTest, AnUnknownMemberIsNamedInOneWarning) {
    struct Case {
        const char* json;
        const char* warning;  // empty: no warning
    };
    // The first row is the control: the same two known members on their own must log nothing.
    const Case cases[] = {
        {R"({"playerHealth":5,"damage":1})", ""},
        {R"({"playerHealth":5,"damage":1,"damge":3})", "GameData.json: /damge: unknown member"},
        {R"({"playerHealth":5,"damage":1,"initialTrapcount":2})", "GameData.json: /initialTrapcount: unknown member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture for each row keeps one row's warning out of the next row's count.
        const LogCapture log;
        const GameData data = GameData::FromJson(JsonAsset::Parse(c.json, "GameData.json"));
        EXPECT_EQ(data.playerHealth, 5);
        EXPECT_EQ(data.damage, 1);
        // An empty string's first character is its terminating zero, so this is false for the row
        // that expects no warning.
        if (*c.warning) {
            EXPECT_EQ(log.Count(c.warning, Log::Level::Warning), 1);
            // The count above would still be 1 if some other line were logged too; the total rules
            // that out.
            EXPECT_EQ(static_cast<int>(log.Lines().size()), 1);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST(GameDataTest, TheMatchedRepairsHealIsReadWithItsDefaultAndItsRange) {
    const LogCapture log;
    EXPECT_EQ(GameData::FromJson(JsonAsset::Parse(R"({"playerHealth":5,"damage":1})", "GameData.json"))
                  .matchedRepairHeal,
              10);
    // 25 differs from the default of 10, so a reader that ignored the member would fail here.
    EXPECT_EQ(GameData::FromJson(
                  JsonAsset::Parse(R"({"playerHealth":5,"damage":1,"matchedRepairHeal":25})", "GameData.json"))
                  .matchedRepairHeal,
              25);
    // Covers both reads above: neither leaving the member out nor giving it may log a line. It
    // stands before the refused read, whose logging is not judged.
    EXPECT_TRUE(log.Lines().empty());
    try {
        GameData::FromJson(JsonAsset::Parse(R"({"playerHealth":5,"damage":1,"matchedRepairHeal":-1})", "GameData.json"));
        // FAIL returns from the test at once, unlike ADD_FAILURE.
        FAIL() << "a negative heal was read";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("GameData.json: /matchedRepairHeal"), std::string::npos) << error.what();
    }
}
