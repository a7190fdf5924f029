// The analytics of a whole application run on the local SDKs: the outbox a run leaves, the
// player's opt-out, the simulated ad, and a log that never shows an operator setting.
#include "analytics/AnalyticsServices.h"

#include <sstream>

#include "analytics/AnalyticsConsent.h"
#include "analytics/RewardedAdController.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Scene.h"
#include "platform/sdk/Outbox.h"
#include "platform/sdk/SimulatedAdPanel.h"
#include "support/GameFixture.h"

namespace {

class AnalyticsServicesTest : public GameFixture {
protected:
    // The outbox's lines as "sdk.call".
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        if (!dataDir.Exists(Outbox::FILE_NAME)) return calls;
        std::istringstream in(dataDir.Read(Outbox::FILE_NAME));
        for (std::string line; std::getline(in, line);) {
            const auto record = nlohmann::json::parse(line);
            calls.push_back(record["sdk"].get<std::string>() + "." + record["call"].get<std::string>());
        }
        return calls;
    }
    std::vector<nlohmann::json> Records(const std::string& call) const {
        std::vector<nlohmann::json> found;
        std::istringstream in(dataDir.Read(Outbox::FILE_NAME));
        for (std::string line; std::getline(in, line);) {
            auto record = nlohmann::json::parse(line);
            if (record["call"] == call) found.push_back(std::move(record));
        }
        return found;
    }
    RewardedAdController* Ad() const { return engine->FindComponent<RewardedAdController>(); }
};

TEST_F(AnalyticsServicesTest, ARunLeavesItsCallsInTheOutbox) {
    StartScene("Startup");
    Frames(2);
    ASSERT_EQ(engine->ActiveScene()->Name(), "Title");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"social.init", "attribution.start", "attribution.trackEvent",
                                                 "social.activateApp", "ad.initialize", "ad.loadRewardedAd"}));
    const auto start = Records("start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["appToken"], "q7vz2mkc9tfe");
    EXPECT_EQ(start[0]["environment"], "production");
    EXPECT_EQ(Records("trackEvent")[0]["eventToken"], "t8kd0e");
    EXPECT_EQ(Records("loadRewardedAd")[0]["adUnitId"], "slimelane-local-rewarded");
    EXPECT_NE(Ad()->rewarded, nullptr);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(AnalyticsServicesTest, TheSimulatedAdCountsDownRewardsClosesAndTheNextLoads) {
    StartScene("Startup");
    Frames(2);
    RewardedAdController* ad = Ad();
    ad->ShowRewardedAd();
    EXPECT_TRUE(ad->AdShowing());
    auto* panel = engine->FindComponent<SimulatedAdPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(engine->FindObject("AdCloseButton")->ActiveSelf());
    panel->Close();  // not before the countdown ended
    Frames(1);
    EXPECT_TRUE(ad->AdShowing());
    int rewards = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        engine->StepFixed();
        rewards += ad->AdClosed() ? 1 : 0;
    }
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ad->AdShowing());  // headless: it closed itself
    EXPECT_EQ(engine->FindComponent<SimulatedAdPanel>(), nullptr);
    EXPECT_EQ(log.Count("Rewarded Ad full screen content closed."), 1);
    EXPECT_EQ(Records("loadRewardedAd").size(), 2u);
    EXPECT_NE(ad->rewarded, nullptr);
    EXPECT_EQ(Records("trackAdRevenue").size(), 0u);  // the simulated ad earns nothing
}

TEST_F(AnalyticsServicesTest, WhileOptedOutNothingReachesTheOutbox) {
    dataDir.Write("preferences.json", "{\"AnalyticsOptOut\": 1, \"SessionTime_TimeSecond\": 115}");
    StartScene("Startup");
    Seconds(10);  // the run event, the ad and the 2-minute milestone
    Ad()->ShowRewardedAd();
    Seconds(6);
    EXPECT_GE(engine->GetPreferences().GetInt("SessionTime_TimeSecond"), 125);
    EXPECT_FALSE(dataDir.Exists(Outbox::FILE_NAME));

    AnalyticsConsent::SetOptedOut(*engine, false);
    EXPECT_EQ(engine->GetPreferences().GetInt(AnalyticsConsent::KEY, -1), 0);
    Ad()->ShowRewardedAd();
    Frames(1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"ad.showRewardedAd"});
    AnalyticsConsent::SetOptedOut(*engine, true);
    Seconds(6);
    EXPECT_EQ(Calls(), std::vector<std::string>{"ad.showRewardedAd"});
    EXPECT_TRUE(AnalyticsConsent::IsOptedOut(engine->GetPreferences()));
}

// A preferences file with a bad member keeps the others: the player's opt-out, the sent
// milestones and the play time survive a broken switch beside them. The opt-out fails closed:
// one that cannot be read (or a file that cannot be read at all) counts as opted out and is
// stored so.
TEST_F(AnalyticsServicesTest, ABadPreferenceNeverOptsThePlayerBackIn) {
    struct Case {
        const char* preferences;
        bool optedOut;
        int playTimeFrom;  // the stored play time the run goes on from
        bool milestoneSentBefore;  // marked as sent, or counted so because its mark cannot be read
    };
    const std::vector<Case> cases = {
        {"{\"AnalyticsOptOut\":1,\"SessionTime_2_Send\":1,\"SessionTime_TimeSecond\":110,\"BGVolume\":\"off\"}", true,
         110, true},
        {"{\"AnalyticsOptOut\":0,\"SessionTime_2_Send\":1,\"SessionTime_TimeSecond\":110,\"BGVolume\":\"off\"}",
         false, 110, true},
        {"{\"AnalyticsOptOut\":\"no\",\"SessionTime_TimeSecond\":110}", true, 110, false},
        {"{\"AnalyticsOptOut\":[0],\"SessionTime_TimeSecond\":110}", true, 110, false},
        {"garbage", true, 0, true},  // a file that cannot be read at all: every sent-mark counts as sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preferences);
        engine.reset();
        for (const auto& name : dataDir.Files()) std::filesystem::remove_all(dataDir / name);
        dataDir.Write("preferences.json", c.preferences);
        StartScene("Startup");
        Seconds(15);
        const Preferences& preferences = engine->GetPreferences();
        EXPECT_EQ(AnalyticsConsent::IsOptedOut(preferences), c.optedOut);
        EXPECT_GE(preferences.GetInt("SessionTime_TimeSecond"), c.playTimeFrom + 15);
        EXPECT_LE(preferences.GetInt("SessionTime_TimeSecond"), c.playTimeFrom + 16);
        EXPECT_EQ(preferences.GetInt("SessionTime_2_Send", 0), c.milestoneSentBefore || c.playTimeFrom + 15 >= 120 ? 1 : 0);
        if (c.optedOut) {
            EXPECT_FALSE(dataDir.Exists(Outbox::FILE_NAME));
        } else {
            EXPECT_EQ(Records("trackEvent").size(), 1u);  // the run event; the milestone went before
        }
        engine->Quit();
        Preferences stored(dataDir / "preferences.json");
        stored.Load();
        EXPECT_EQ(stored.GetInt(AnalyticsConsent::KEY, -1), c.optedOut ? 1 : 0);
    }
}

TEST_F(AnalyticsServicesTest, TheLogNeverShowsAnOperatorSetting) {
    // The data directory's file overrides the build's values; none of either reaches the log.
    dataDir.Write("OperatorSettings.json",
                  "{\"attribution\":{\"appToken\":\"zz11yy22xx33\",\"runEventToken\":\"runrun\","
                  "\"sessionTimeEventTokens\":{\"2\":\"twotwo\"}},"
                  "\"ads\":{\"applicationId\":\"operator-app-7\",\"rewardedAdUnitId\":\"operator-unit-9\"}}");
    dataDir.Write("preferences.json", "{\"SessionTime_TimeSecond\": 118}");
    StartScene("Startup");
    Seconds(4);
    Ad()->ShowRewardedAd();
    Seconds(6);
    engine->Quit();

    EXPECT_EQ(Records("start")[0]["appToken"], "zz11yy22xx33");
    const auto events = Records("trackEvent");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["eventToken"], "runrun");
    EXPECT_EQ(events[1]["eventToken"], "twotwo");
    EXPECT_EQ(Records("loadRewardedAd")[0]["adUnitId"], "operator-unit-9");
    EXPECT_EQ(RewardedAdController::APP_ID, "operator-app-7");

    OperatorSettings defaults;
    std::vector<std::string> secrets = defaults.Values();
    for (const char* own : {"zz11yy22xx33", "runrun", "twotwo", "operator-app-7", "operator-unit-9"})
        secrets.emplace_back(own);
    ASSERT_GT(log.Lines().size(), 10u);
    for (const auto& line : log.Lines())
        for (const auto& secret : secrets) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

TEST_F(AnalyticsServicesTest, ASecondServicesCopyRemovesItself) {
    StartScene("Startup");
    AnalyticsServices* first = AnalyticsServices::Instance;
    ASSERT_TRUE(engine->LoadSceneNow("Startup"));
    Frames(3);
    EXPECT_EQ(AnalyticsServices::Instance, first);
    int copies = 0;
    for (const auto& object : engine->Objects())
        if (object->GetComponent<AnalyticsServices>()) ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(Records("start").size(), 1u);
    EXPECT_EQ(Records("trackEvent").size(), 1u);
}

}  // namespace
