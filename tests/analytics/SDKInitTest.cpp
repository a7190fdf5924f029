// The SDK start-up: the attribution configuration, start-up once per run, the social SDK's
// start-up and hide callback, and the log lines of every attribution report.
#include "analytics/SDKInit.h"

#include <thread>

#include "analytics/AnalyticsServices.h"
#include "analytics/AttributionEventManager.h"
#include "analytics/AnalyticsFixture.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

namespace {

class SDKInitTest : public AnalyticsFixture {
protected:
    // Each call makes a new engine but keeps the fixture's fakes, so their counters add up over
    // several starts in one test.
    void Start() {
        Run([](Engine& e) { e.CreateObject("SDKInit").AddComponent<SDKInit>(); });
    }
    // Comparing the whole log as an ordered list also finds extra, missing and swapped lines,
    // which counting one text would not. Callers clear the log first to leave out the start-up
    // lines.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& line : log.Lines()) texts.push_back(line.text);
        return texts;
    }
};

TEST_F(SDKInitTest, StartsTheAttributionSdkWithItsConfiguration) {
    Start();
    ASSERT_TRUE(attribution.IsStarted());
    EXPECT_EQ(attribution.StartCount(), 1);
    const AttributionConfig& config = attribution.Config();
    EXPECT_EQ(config.appToken, "q7vz2mkc9tfe");
    EXPECT_EQ(config.environment, AttributionEnvironment::Production);
    EXPECT_EQ(config.logLevel, AttributionLogLevel::Verbose);
    // All six callbacks have to be set before the SDK starts, since the configuration is handed
    // over with the start.
    EXPECT_TRUE(config.attributionChangedDelegate && config.eventSuccessDelegate && config.eventFailureDelegate &&
                config.sessionSuccessDelegate && config.sessionFailureDelegate && config.deferredDeeplinkDelegate);
    log.Clear();
    // A line break inside an SDK message becomes a space, so one message stays one log line.
    attribution.DeliverLog("a message\nof the SDK");
    EXPECT_EQ(Texts(), std::vector<std::string>{"a message of the SDK"});
    EXPECT_TRUE(SDKInit::initialized);
}

TEST_F(SDKInitTest, ASecondSDKInitStartsNothingAndLogsNothing) {
    Run([](Engine& e) { e.CreateObject("SDKInit").AddComponent<SDKInit>(); });
    engine->Scenes().Register("Again", [](Engine& e) { e.CreateObject("SDKInit").AddComponent<SDKInit>(); });
    // Whatever is in the log after this comes from the repeated loads.
    log.Clear();
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(engine->LoadSceneNow("Again"));
        Frames(2);
    }
    EXPECT_EQ(attribution.StartCount(), 1);
    EXPECT_EQ(social.InitCount(), 1);
    EXPECT_TRUE(log.Lines().empty());
    // A surplus SDKInit stays in its scene without acting. Three loads still leave only two
    // copies, because each load drops the one before it.
    int copies = 0;
    for (const auto& object : engine->Objects())
        if (object->GetComponent<SDKInit>()) ++copies;
    EXPECT_EQ(copies, 2);  // the persistent first, and the inert copy of the last load
}

TEST_F(SDKInitTest, ANewRunStartsAgain) {
    Start();
    Start();
    // SDKInit::initialized is static, so it could outlive an engine. The second start shows that
    // it does not hold back the next run.
    EXPECT_EQ(attribution.StartCount(), 2);  // the fake outlives both engines
}

TEST_F(SDKInitTest, TheSocialSdkIsInitialisedOrActivated) {
    Start();  // not initialised: initialised with the two callbacks
    EXPECT_EQ(social.InitCount(), 1);
    EXPECT_EQ(social.Activations(), 0);
    social.FinishInit(true);
    EXPECT_EQ(social.Activations(), 0);  // queued for the main thread
    Frames(1);
    EXPECT_EQ(social.Activations(), 1);

    // The fake goes back to not initialised, so that the same callback can now report a failure.
    // The activation count then has to stay at 1.
    social.initialized = false;
    log.Clear();
    social.FinishInit(false);
    Frames(1);
    EXPECT_EQ(social.Activations(), 1);
    EXPECT_EQ(log.Count("Failed to initialize the social SDK"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);

    social.initialized = true;  // already initialised at wake-up: activated at once
    Start();
    // This start goes straight to activation: the initialisations stay at 1 while the activations
    // go from 1 to 2.
    EXPECT_EQ(social.InitCount(), 1);
    EXPECT_EQ(social.Activations(), 2);
}

TEST_F(SDKInitTest, HidingTheGameStopsTimeFromAnyThread) {
    Start();
    // Neither value is 1, so the test can tell a return to normal speed from a return to the
    // earlier scale: after hiding at 3.0 the game comes back at 1.
    for (float before : {0.5f, 3.0f}) {
        engine->SetTimeScale(before);
        // Joining first makes sure the callback has been delivered, so an unchanged scale below
        // means that it is queued and not merely late.
        std::thread([this] { social.HideApp(false); }).join();
        EXPECT_EQ(engine->TimeScale(), before);  // not before the main thread runs it
        Frames(1);
        EXPECT_EQ(engine->TimeScale(), 0);
        engine->SetTimeScale(before);
        social.HideApp(true);
        Frames(1);
        EXPECT_EQ(engine->TimeScale(), 1);
    }
}

TEST_F(SDKInitTest, AttributionReportsWriteTheirLines) {
    Start();
    const nlohmann::json response = {{"status", "ok"}};
    struct Case {
        std::function<void()> deliver;
        std::vector<std::string> lines;
    };
    AttributionData full{"tn", "tt", "nw", "cp", "ag", "cr", "cl", "ad1"};
    EventSuccessData eventFull{{"m"}, {"ts"}, {"ad2"}, {"tok"}, {"cb"}, response};
    // Only two members are filled in. The others have no value and must give no line at all, not
    // an empty one.
    EventFailureData eventPartial;
    eventPartial.message = "no network";
    eventPartial.willRetry = true;
    SessionSuccessData sessionFull{{"sm"}, {"st"}, {"sa"}, response};
    // willRetry is a plain flag and not an optional text, so even a bare failure reports it, as
    // False.
    SessionFailureData sessionBare;
    const std::vector<Case> cases{
        {[&] { attribution.DeliverAttributionChanged(full); },
         {"Attribution changed!", "Tracker name: tn", "Tracker token: tt", "Network: nw", "Campaign: cp",
          "Adgroup: ag", "Creative: cr", "Click label: cl", "ADID: ad1"}},
        {[&] { attribution.DeliverAttributionChanged({}); }, {"Attribution changed!"}},
        {[&] { attribution.DeliverEventSuccess(eventFull); },
         {"Event tracked successfully!", "Message: m", "Timestamp: ts", "Adid: ad2", "EventToken: tok",
          "CallbackId: cb", "JsonResponse: {\"status\":\"ok\"}"}},
        {[&] { attribution.DeliverEventFailure(eventPartial); },
         {"Event tracking failed!", "Message: no network", "WillRetry: True"}},
        {[&] { attribution.DeliverSessionSuccess(sessionFull); },
         {"Session tracked successfully!", "Message: sm", "Timestamp: st", "Adid: sa",
          "JsonResponse: {\"status\":\"ok\"}"}},
        {[&] { attribution.DeliverSessionFailure(sessionBare); }, {"Session tracking failed!", "WillRetry: False"}},
        {[&] { attribution.DeliverDeferredDeeplink(std::string("slimelane://lane")); },
         {"Deferred deeplink reported!", "Deeplink URL: slimelane://lane"}},
        {[&] { attribution.DeliverDeferredDeeplink(std::nullopt); },
         {"Deferred deeplink reported!", "Deeplink URL is null!"}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        log.Clear();
        // No frame runs between the delivery and the check: reports are written inside the
        // callback itself, unlike the social SDK's callbacks, which wait for the main thread.
        cases[i].deliver();
        EXPECT_EQ(Texts(), cases[i].lines) << "case " << i;
        EXPECT_EQ(log.ErrorCount(), 0) << "case " << i;
    }
    // From the SDK's own thread too: the lines of one report come whole and in order.
    log.Clear();
    std::thread([&] { attribution.DeliverEventFailure(eventPartial); }).join();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Event tracking failed!", "Message: no network", "WillRetry: True"}));
}

TEST_F(SDKInitTest, AMalformedAppTokenLogsOneErrorAndTheGameGoesOn) {
    // These are wrong by being empty, by length (11 and 13 characters), or by a capital, a sign or
    // a space within the right length of 12.
    for (const char* token : {"", "q7vz2mkc9tf", "q7vz2mkc9tfeX", "Q7VZ2MKC9TFE", "q7vz2mkc9tf!", "q7vz 2mkc9tf"}) {
        dir.Write("OperatorSettings.json", std::string("{\"attribution\":{\"appToken\":\"") + token + "\"}}");
        // Every token gets new fakes, so a start or an initialisation counted for one token cannot
        // hide or add to that of the next.
        FakeAttributionSdk own;
        FakeSocialSdk ownSocial;
        ScopedSdks scoped(&own, &ownSocial, &ad);
        log.Clear();
        Run([](Engine& e) {
            e.CreateObject("AnalyticsServices").AddComponent<AnalyticsServices>();
            e.CreateObject("SDKInit").AddComponent<SDKInit>();
            e.CreateObject("AttributionEventManager").AddComponent<AttributionEventManager>();
        });
        Frames(3);
        EXPECT_FALSE(own.IsStarted()) << token;
        EXPECT_EQ(log.ErrorCount(), 1) << token;
        EXPECT_EQ(log.Count("app token", Log::Level::Error), 1) << token;
        // An empty search text would be found in any line, so only a token with characters can be
        // looked for.
        if (*token) {
            EXPECT_EQ(log.Count(token), 0) << token;
        }
        EXPECT_TRUE(own.EventTokens().empty()) << token;  // the run event finds no SDK started
        EXPECT_EQ(ownSocial.InitCount(), 1) << token;     // the social SDK starts all the same
        // The engine belongs to the fixture and would outlive the fakes of this pass, so it has to
        // go before they do.
        engine.reset();
    }
}

}  // namespace
