// Slime counts of the waves: the table first, then 10 % more a wave.
#include "lane/WaveTable.h"

#include <gtest/gtest.h>

#include "platform/JsonAsset.h"

// NextWaveSlimeCount takes the current wave's index and its count. While the table has a later
// wave, its entry is the answer and the count passed in plays no part: after wave 1 comes wave 2's
// 15.
TEST(WaveTableTest, TableEntriesThenGrowthByTenPercentTruncated) {
    const WaveTable table(3, {{1, 10}, {2, 15}, {3, 20}});
    EXPECT_EQ(table.NextWaveSlimeCount(1, 10), 15);
    EXPECT_EQ(table.NextWaveSlimeCount(2, 15), 20);
    // Wave 3 is the last entry, so growth starts: 20 * 1.1 = 22, then 22 * 1.1 = 24.2, cut to 24.
    EXPECT_EQ(table.NextWaveSlimeCount(3, 20), 22);
    EXPECT_EQ(table.NextWaveSlimeCount(4, 22), 24);
    EXPECT_EQ(table.NextWaveSlimeCount(9, 9), 9);  // 9.9 truncates back to 9
    EXPECT_EQ(table.NextWaveSlimeCount(9, 0), 0);
}

TEST(WaveTableTest, LoadingRefusesTablesTheWavesCannotUse) {
    struct Case {
        const char* json;
        const char* error;
    };
    // maxWaveIndex may not exceed the number of waves listed, hence "0 to 1" for a single entry.
    const Case cases[] = {
        {R"({"maxWaveIndex":0,"waveDatas":[]})", "waves.json: /waveDatas: expected at least one wave"},
        {R"({"maxWaveIndex":3,"waveDatas":[{"slimeCount":1}]})", "waves.json: /maxWaveIndex: expected an integer from 0 to 1"},
        {R"({"maxWaveIndex":1,"waveDatas":[{"slimeCount":-1}]})", "waves.json: /waveDatas/0/slimeCount: expected an integer from 0 to 100000"},
        {R"({"maxWaveIndex":1,"waveDatas":[{"count":1}]})", "waves.json: /waveDatas/0/slimeCount: missing"},
        {R"({"waveDatas":[{"slimeCount":1}]})", "waves.json: /maxWaveIndex: missing"},
    };
    for (const Case& c : cases) {
        try {
            WaveTable::FromJson(JsonAsset::Parse(c.json, "waves.json"));
            // ADD_FAILURE does not leave the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const AssetError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}
