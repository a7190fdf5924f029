// The rewarded ad: load, show, reward, close and reload; failures; revenue in the ad value's
// own currency; and callbacks from the ad SDK's own thread, which run on the main thread.
#include "analytics/RewardedAdController.h"

#include <thread>

#include "analytics/AnalyticsFixture.h"
#include "platform/GameObject.h"

namespace {

class RewardedAdControllerTest : public AnalyticsFixture {
protected:
    void Start() {
        Run([](Engine& e) { e.CreateObject("RewardedAdTest").AddComponent<RewardedAdController>(); });
        component = engine->FindComponent<RewardedAdController>();
        ASSERT_NE(component, nullptr);
        attribution.Start(AttributionConfig("q7vz2mkc9tfe", AttributionEnvironment::Production));
    }
    // Completes the latest load and runs the frame that takes it.
    std::shared_ptr<FakeRewardedAd> Loaded() {
        auto made = ad.CompleteLoad();
        Frames(1);
        return made;
    }
    RewardedAdController* component = nullptr;
};

TEST_F(RewardedAdControllerTest, LoadShowRewardCloseAndReload) {
    Start();
    EXPECT_EQ(ad.InitializeCount(), 1);
    ASSERT_EQ(ad.Loads().size(), 1u);
    EXPECT_EQ(ad.Loads()[0].adUnitId, "slimelane-local-rewarded");
    EXPECT_EQ(log.Count("Loading the rewarded ad."), 1);
    EXPECT_EQ(component->rewarded, nullptr);

    auto first = Loaded();
    EXPECT_EQ(component->rewarded, first);
    EXPECT_EQ(log.Count("Rewarded ad loaded with response : Response ID: fake-response, Ad source: fake"), 1);

    component->ShowRewardedAd();
    EXPECT_EQ(first->Shows(), 1);
    EXPECT_TRUE(component->AdShowing());
    first->EarnReward();
    EXPECT_FALSE(component->AdClosed());
    Frames(1);
    EXPECT_TRUE(component->AdClosed());  // from the frame it was earned to the next
    Frames(1);
    EXPECT_FALSE(component->AdClosed());

    first->Close();
    Frames(1);
    EXPECT_EQ(log.Count("Rewarded Ad full screen content closed."), 1);
    EXPECT_TRUE(first->Destroyed());
    EXPECT_EQ(component->rewarded, nullptr);
    EXPECT_FALSE(component->AdShowing());
    EXPECT_EQ(ad.Loads().size(), 2u);  // the next load at once
    auto second = Loaded();
    EXPECT_EQ(component->rewarded, second);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(RewardedAdControllerTest, ALoadErrorLogsOneErrorAndShowDoesNothing) {
    struct Case {
        std::optional<AdError> error;
        const char* line;
    };
    for (const Case& c : {Case{AdError{3, "No fill."}, "Rewarded ad failed to load an ad with error : Code: 3, Message: No fill."},
                          Case{std::nullopt, "Rewarded ad failed to load an ad with error : "}}) {
        Start();
        log.Clear();
        ad.FailLoad(c.error);
        Frames(1);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.Count(c.line, Log::Level::Error), 1);
        EXPECT_EQ(component->rewarded, nullptr);
        const std::size_t loads = ad.Loads().size();
        component->ShowRewardedAd();
        Frames(3);
        EXPECT_FALSE(component->AdShowing());
        EXPECT_EQ(ad.Loads().size(), loads);  // no retry
    }
}

TEST_F(RewardedAdControllerTest, AnAdThatCannotShowIsNotShown) {
    Start();
    auto loaded = Loaded();
    loaded->canShow = false;
    component->ShowRewardedAd();
    EXPECT_EQ(loaded->Shows(), 0);
}

TEST_F(RewardedAdControllerTest, AFailureToShowLogsAnErrorAndLoadsAgain) {
    Start();
    auto loaded = Loaded();
    component->ShowRewardedAd();
    loaded->FailToShow(AdError{1, "Ad already shown."});
    Frames(1);
    EXPECT_EQ(log.Count("Rewarded ad failed to open full screen content with error : Code: 1, Message: Ad already shown.",
                        Log::Level::Error),
              1);
    EXPECT_TRUE(loaded->Destroyed());
    EXPECT_EQ(ad.Loads().size(), 2u);
}

TEST_F(RewardedAdControllerTest, PaidImpressionsAreReportedInTheirOwnCurrency) {
    Start();
    auto loaded = Loaded();
    struct Case {
        AdValue value;
        double revenue;
        const char* line;
    };
    const std::vector<Case> cases{{{1500, "EUR"}, 0.0015, "Rewarded ad paid 1500 EUR."},
                                  {{2500000, "USD"}, 2.5, "Rewarded ad paid 2500000 USD."},
                                  {{0, "JPY"}, 0.0, "Rewarded ad paid 0 JPY."}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        loaded->Pay(cases[i].value);
        Frames(1);
        const auto records = attribution.AdRevenue();
        ASSERT_EQ(records.size(), i + 1);
        EXPECT_EQ(records[i].source, AD_REVENUE_SOURCE_AD_SDK);
        ASSERT_TRUE(records[i].revenue.has_value());
        EXPECT_DOUBLE_EQ(*records[i].revenue, cases[i].revenue);
        EXPECT_EQ(records[i].currency, cases[i].value.currencyCode);
        EXPECT_EQ(log.Count(cases[i].line), 1);
    }
}

// The ad SDK calls back on a thread of its own: nothing runs there; each callback waits for
// the main thread's frame, in the order it came.
TEST_F(RewardedAdControllerTest, CallbacksFromAnotherThreadRunOnTheMainThread) {
    Start();
    std::shared_ptr<FakeRewardedAd> loaded;
    std::thread([&] { loaded = ad.CompleteLoad(); }).join();
    EXPECT_EQ(component->rewarded, nullptr);
    Frames(1);
    ASSERT_EQ(component->rewarded, loaded);
    component->ShowRewardedAd();

    constexpr int REWARDS = 2000;
    std::thread sdk([&] {
        for (int i = 0; i < REWARDS; ++i) loaded->EarnReward();
        loaded->Pay({1500, "EUR"});
        loaded->Close();
    });
    // The main thread runs frames (and reads the flag) while the other thread delivers.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        (void)component->AdClosed();
    }
    sdk.join();
    Frames(2);  // the last callbacks run, then the flag is cleared
    EXPECT_FALSE(component->AdClosed());
    EXPECT_EQ(attribution.AdRevenue().size(), 1u);
    EXPECT_EQ(log.Count("Rewarded Ad full screen content closed."), 1);
    const auto loads = ad.Loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].thread, std::this_thread::get_id());  // the reload ran on the main thread
}

TEST_F(RewardedAdControllerTest, CallbacksForAGoneComponentAreDropped) {
    Start();
    auto loaded = Loaded();
    component->ShowRewardedAd();
    std::thread([&] { loaded->EarnReward(); }).join();
    Frames(1);
    EXPECT_TRUE(component->AdClosed());  // the reward from the SDK's thread, raised in the frame
    engine->Destroy(component->GetGameObject());
    Frames(1);
    std::thread([&] {
        loaded->EarnReward();
        loaded->Pay({1500, "EUR"});
        loaded->Close();
    }).join();
    ad.CompleteLoad();
    Frames(3);
    EXPECT_TRUE(attribution.AdRevenue().empty());
    EXPECT_EQ(log.Count("Rewarded Ad full screen content closed."), 0);
    EXPECT_EQ(ad.Loads().size(), 1u);
}

}  // namespace
