// The operator settings: the build's defaults, the asset file, the data directory's file over
// it member by member, and errors that name the file and member but never a value.
#include "analytics/OperatorSettings.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "support/TempDir.h"

namespace {

// Applying `text` logs exactly one error, naming the file and `error`, never shows the secret
// and leaves every setting at its default.
void ExpectOneErrorAndDefaults(const char* text, const char* error) {
    // The capture has to exist before Apply runs. The log checks work together: one error in
    // total, that error has the expected text, and no captured line holds the secret.
    LogCapture log;
    OperatorSettings settings;
    settings.Apply(text, "data/OperatorSettings.json");
    EXPECT_EQ(log.ErrorCount(), 1) << text;
    EXPECT_EQ(log.Count(std::string("data/OperatorSettings.json: ") + error, Log::Level::Error), 1) << text;
    EXPECT_EQ(log.Count("secretsecret"), 0) << text;
    // The comparison with a fresh object also catches a text that was applied in part before its
    // error was found.
    EXPECT_EQ(settings.Values(), OperatorSettings{}.Values()) << text;
}

TEST(OperatorSettingsTest, TheShippedFileHoldsTheDefaults) {
    LogCapture log;
    // With no data directory given, only the asset file can change the defaults. The file and the
    // defaults in the code must therefore be changed together.
    const OperatorSettings shipped = OperatorSettings::Load(SLIMELANE_TEST_ASSETS, {});
    const OperatorSettings defaults;
    EXPECT_EQ(shipped.Values(), defaults.Values());
    EXPECT_EQ(defaults.appToken, "q7vz2mkc9tfe");
    EXPECT_EQ(defaults.runEventToken, "t8kd0e");
    EXPECT_EQ(defaults.SessionTimeToken(30, ""), "e4tgzv");
    // A malformed file would leave the defaults in place too and pass the comparison above, so the
    // absence of errors has to be checked as well.
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(OperatorSettingsTest, TheDataDirectoryOverridesMemberByMember) {
    TempDir assets, data;
    std::filesystem::create_directories(assets / "analytics");
    assets.Write("analytics/OperatorSettings.json",
                 "{\"attribution\":{\"appToken\":\"aaaaaaaaaaaa\",\"runEventToken\":\"assetrun\"}}");
    // runEventToken stands in both files, so the data directory's "datarun" wins over "assetrun".
    // appToken stands only in the asset file and keeps that value.
    data.Write("OperatorSettings.json", "{\"attribution\":{\"runEventToken\":\"datarun\",\"sessionTimeEventTokens\":{\"5\":\"five\"}}}");
    const OperatorSettings settings = OperatorSettings::Load(assets.Path(), data.Path());
    EXPECT_EQ(settings.appToken, "aaaaaaaaaaaa");
    EXPECT_EQ(settings.runEventToken, "datarun");
    EXPECT_EQ(settings.SessionTimeToken(5, ""), "five");
    // The milestone tokens merge key by key: a file that gives only "5" leaves the default token
    // of 2 in place.
    EXPECT_EQ(settings.SessionTimeToken(2, ""), "b2qmxa");
    EXPECT_EQ(settings.rewardedAdUnitId, OperatorSettings{}.rewardedAdUnitId);
}

TEST(OperatorSettingsTest, BadFilesAndMembersAreLoggedWithoutTheirValues) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first text is cut off and the second is valid JSON of the wrong kind, yet both get the
    // same message about the whole file. The other two are read as objects, so their errors give
    // the path to the member.
    for (const Case& c : {Case{"{\"attribution\":{\"appToken\":\"secretsecret\"", "expected one JSON object"},
                          Case{"[\"secretsecret\"]", "expected one JSON object"},
                          Case{"{\"attribution\":{\"appToken\":12}}", "/attribution/appToken: expected a text"},
                          Case{"{\"ads\":{\"rewardedAdUnitId\":[\"secretsecret\"]}}", "/ads/rewardedAdUnitId: expected a text"}}) {
        ExpectOneErrorAndDefaults(c.text, c.error);
    }
}

TEST(OperatorSettingsTest, AGroupOfTheWrongTypeIsNamedOnceAndItsSettingsKeepTheirValues) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A group that is present as null is an error, unlike one that is left out. The error names
    // the group alone and does not repeat for the settings inside it.
    const Case cases[] = {
        {"{\"ads\":null}", "/ads: expected an object"},
        {"{\"ads\":[\"secretsecret\"]}", "/ads: expected an object"},
        {"{\"attribution\":42}", "/attribution: expected an object"},
        {"{\"attribution\":\"secretsecret\"}", "/attribution: expected an object"},
        {"{\"attribution\":{\"sessionTimeEventTokens\":null}}", "/attribution/sessionTimeEventTokens: expected an object"},
        {"{\"attribution\":{\"sessionTimeEventTokens\":[]}}", "/attribution/sessionTimeEventTokens: expected an object"},
    };
    for (const Case& c : cases) {
        ExpectOneErrorAndDefaults(c.text, c.error);
    }
}

TEST(OperatorSettingsTest, AGroupOfTheWrongTypeLeavesTheOtherGroupRead) {
    LogCapture log;
    OperatorSettings settings;
    // The bad group comes first in the text, and the good one after it must still be applied.
    settings.Apply("{\"ads\":null,\"attribution\":{\"runEventToken\":\"datarun\"}}", "data/OperatorSettings.json");
    EXPECT_EQ(settings.runEventToken, "datarun");
    EXPECT_EQ(settings.adApplicationId, OperatorSettings{}.adApplicationId);
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(OperatorSettingsTest, AppTokenForm) {
    for (const char* good : {"q7vz2mkc9tfe", "000000000000", "abcdefghijkl"}) EXPECT_TRUE(OperatorSettings::IsValidAppToken(good));
    // Each text breaks the form in one way: empty, 11 characters, 13 characters, a capital, a
    // hyphen, a line break. The last has the full length of 12, so only the check of its
    // characters can refuse it.
    for (const char* bad : {"", "q7vz2mkc9tf", "q7vz2mkc9tfee", "Q7vz2mkc9tfe", "q7vz-mkc9tfe", "q7vz2mkc9tf\n"})
        EXPECT_FALSE(OperatorSettings::IsValidAppToken(bad)) << bad;
}

}  // namespace
