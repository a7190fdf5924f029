// The points table: its rules over levels, combos and chains, and a broken file refused
// with the file and the field named.
#include "core/PointsTable.h"

#include <gtest/gtest.h>

#include "platform/AssetError.h"
#include "platform/JsonAsset.h"

TEST(PointsTableTest, LevelsCombosAndChainsFollowTheTable) {
    // Built without any JSON, so the expected numbers below rest on the type's own default values.
    PointsTable table;  // merge 10, 20, 40; complete 60; repair 100; matched 50; at most ×4
    struct Case {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    // The merge list starts at level 2: level 2 takes entry 0 (10) and level 4 takes entry 2 (40).
    // Level 6 would be entry 4, past the end, so it falls back to the last, 40. For a matched
    // repair the bonus joins before the chain multiplies: 3 × (100 + 50) is 450, where adding it
    // afterwards would give 350.
    const Case cases[] = {
        {"a level-2 merge", table.MergePoints(2, false), 10},
        {"a level-4 merge that completes", table.MergePoints(4, true), 40 + 60},
        {"a level past the list takes its last entry", table.MergePoints(6, false), 40},
        {"a level-1 block is never made by a merge", table.MergePoints(1, false), 0},
        {"one merge is not multiplied", table.Combo(1), 1},
        {"three merges", table.Combo(3), 3},
        {"eight merges stop at the most", table.Combo(8), 4},
        {"a repair on its own", table.RepairPoints(1, false), 100},
        {"the third of a chain, matched", table.RepairPoints(3, true), 3 * 150},
        {"a long chain stops at the most", table.RepairPoints(9, false), 400},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(PointsTableTest, ABrokenTableNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const char* rest = R"("complete":60,"repair":100,"matchedRepair":50,"comboMax":4,"chainSeconds":2,"chainMax":4)";
    const std::string good = std::string("{\"merge\":[10,20,40],") + rest + "}";
    // The control for the rows below: a whole table with values in range has to be accepted, or a
    // refusal would prove little about the field at fault.
    EXPECT_NO_THROW(PointsTable::FromJson(JsonAsset::Parse(good, "Points.json")));
    // Several rows leave out later members, so the bad field must be reported ahead of anything
    // about the missing ones: an empty merge list names /merge although repair is absent too. List
    // entries count from zero, which makes "x" /merge/1.
    const Case cases[] = {
        {R"({"merge":[],"complete":1})", "Points.json: /merge: expected the points of at least one level"},
        {R"({"merge":[10,"x"]})", "Points.json: /merge/1"},
        {R"({"merge":[10],"complete":-1})", "Points.json: /complete"},
        {R"({"merge":[10],"complete":1,"repair":1,"matchedRepair":1,"comboMax":0})", "Points.json: /comboMax"},
        {R"({"merge":[10],"complete":1,"repair":1,"matchedRepair":1,"comboMax":2,"chainMax":2,"chainSeconds":-1})",
         "Points.json: /chainSeconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            PointsTable::FromJson(JsonAsset::Parse(c.json, "Points.json"));
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& error) {
            // Looks for a part of the message, so the rows that give only the file and the path
            // leave the rest of the wording free.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}
