// The difficulty curve's values in GameData.json: left out, they leave the classic lane;
// a value out of range is refused naming the file and the field.
#include "core/CurveTuning.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameData.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"

namespace {

// An empty text leaves the curve member out altogether, while "{}" gives a member that is there
// but empty, so a caller can test the two apart. A refused value leaves here as the exception
// FromJson throws.
GameData Read(const std::string& curve) {
    return GameData::FromJson(
        JsonAsset::Parse(R"({"playerHealth":100,"damage":10)" + (curve.empty() ? "" : ",\"curve\":" + curve) + "}",
                         "GameData.json"));
}

TEST(CurveTuningTest, LeftOutTheCurveChangesNothing) {
    for (const char* curve : {"", "{}"}) {
        SCOPED_TRACE(curve);
        const CurveTuning read = Read(curve).curve;
        EXPECT_EQ(read.HealAfter(12, 30), 30);
        // Left out does not mean no growth: 100 still becomes 110.
        EXPECT_EQ(read.GrownCount(100), 110);
        EXPECT_EQ(read.ExtraTraps(500), 0);
        EXPECT_EQ(read.SpeedFactor(500), 1.0f);
        EXPECT_EQ(read.freeRescueWaves, -1);
    }
    const CurveTuning read = Read(R"({"slimeGrowth":1.07,"extraTrapFromWave":24,"maxExtraTraps":10})").curve;
    // 14 × 1.07 is 14.98, so cutting off the fraction would give 14 and fail here.
    EXPECT_EQ(read.GrownCount(14), 15);
    EXPECT_EQ(read.ExtraTraps(23), 0);
    // The wave named in extraTrapFromWave already brings the first trap: 23 gives 0, 24 gives 1.
    EXPECT_EQ(read.ExtraTraps(24), 1);
    EXPECT_EQ(read.ExtraTraps(25), 2);  // one more every wave unless told otherwise
}

TEST(CurveTuningTest, ABadValueNamesTheFileAndTheField) {
    struct Case {
        const char* curve;
        const char* message;
    };
    // Number rows sit outside a limit or break the integer rule: 23 is the first value past 22,
    // and 1.5 is a number but no integer.
    const Case cases[] = {
        {R"([1])", "GameData.json: /curve: expected an object"},
        {R"({"slimeGrowth":0.9})", "GameData.json: /curve/slimeGrowth: expected a number from 1 to 10"},
        {R"({"slimeGrowth":"fast"})", "GameData.json: /curve/slimeGrowth: expected a number"},
        {R"({"healPerWave":-1})", "GameData.json: /curve/healPerWave: expected an integer from 0"},
        {R"({"wavesPerExtraTrap":0})", "GameData.json: /curve/wavesPerExtraTrap: expected an integer from 1"},
        {R"({"maxExtraTraps":23})", "GameData.json: /curve/maxExtraTraps: expected an integer from 0 to 22"},
        {R"({"maxSpeedFactor":0.5})", "GameData.json: /curve/maxSpeedFactor: expected a number from 1 to 10"},
        {R"({"speedFromWave":1.5})", "GameData.json: /curve/speedFromWave: expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        try {
            Read(c.curve);
            // Reached only when Read returned without throwing; ADD_FAILURE does not end the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(CurveTuningTest, AnUnknownMemberIsNamedInOneWarning) {
    // Made before Read, because the warning is logged while the table is being read.
    const LogCapture log;
    // The misspelling differs from healPerWave only in the case of one letter, so names have to
    // match exactly, case included.
    const CurveTuning read = Read(R"({"healPerwave":3,"maxHeal":40})").curve;
    EXPECT_EQ(read.maxHeal, 40);
    EXPECT_EQ(log.Count("GameData.json: /curve/healPerwave: unknown member", Log::Level::Warning), 1);
}

}  // namespace
