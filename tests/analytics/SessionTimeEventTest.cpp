// Play time: the total in whole seconds across runs, the milestones sent once each in order,
// and the marks that survive a killed game.
#include "analytics/SessionTimeEvent.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "analytics/AnalyticsFixture.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"

namespace {

class SessionTimeEventTest : public AnalyticsFixture {
protected:
    void Start() {
        if (!attribution.IsStarted()) attribution.Start(AttributionConfig("q7vz2mkc9tfe", AttributionEnvironment::Production));
        Run([](Engine& e) { e.CreateObject("SessionTimeEvent").AddComponent<SessionTimeEvent>(); });
    }
    // Stores values as an earlier run left them.
    void Stored(const std::string& json) { dir.Write("preferences.json", json); }
    SessionTimeEvent& Counter() { return *SessionTimeEvent::Instance; }
    Preferences OnDisk() {
        Preferences disk(dir / "preferences.json");
        disk.Load();
        return disk;
    }
    // Frames until the stored total reaches `seconds`.
    void UntilTotal(int32_t seconds) {
        for (int i = 0; i < 60 * 4000 && Counter().LastSaved() < seconds; ++i) engine->StepFixed();
        ASSERT_EQ(Counter().LastSaved(), seconds);
    }
};

TEST_F(SessionTimeEventTest, KeysAndMilestones) {
    EXPECT_EQ(SessionTimeEvent::KeySessionTimeSecond, "SessionTime_TimeSecond");
    const std::vector<std::string> keys{"SessionTime_2_Send", "SessionTime_5_Send", "SessionTime_10_Send",
                                        "SessionTime_20_Send", "SessionTime_30_Send"};
    ASSERT_EQ(SessionTimeEvent::Events.size(), keys.size());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(SessionTimeEvent::KeyOfIdx(i), keys[static_cast<std::size_t>(i)]);
    EXPECT_EQ(SessionTimeEvent::Events[3].SocialEventKey, "SESSION_TIME_20_MIN");
}

TEST_F(SessionTimeEventTest, FirstLaunchSendsTheTwoMinuteMilestoneOnceEver) {
    Start();
    EXPECT_FALSE(Store().HasKey("SessionTime_TimeSecond"));
    UntilTotal(119);
    EXPECT_TRUE(attribution.EventTokens().empty());
    UntilTotal(120);
    EXPECT_EQ(attribution.EventTokens(), std::vector<std::string>{"b2qmxa"});
    EXPECT_EQ(social.AppEvents(), std::vector<std::string>{"SESSION_TIME_2_MIN"});
    EXPECT_EQ(Store().GetInt("SessionTime_2_Send", 0), 1);
    EXPECT_EQ(log.Count("Send Session Time Event : 0"), 1);
    EXPECT_EQ(log.Count("Session Time : 120"), 1);
    Seconds(30);
    engine->Quit();
    Start();  // the next run resumes at 150 s and never sends it again
    EXPECT_EQ(Counter().LastSaved(), 150);
    EXPECT_EQ(Counter().EventIndex(), 1);
    Seconds(10);
    EXPECT_EQ(attribution.EventTokens().size(), 1u);
}

TEST_F(SessionTimeEventTest, AStoredTotalOf700SendsThreeMilestonesOnThreeSteps) {
    Stored("{\"SessionTime_TimeSecond\": 700}");
    Start();
    struct Step {
        int32_t total;
        std::vector<std::string> tokens;
    };
    const std::vector<Step> steps{{701, {"b2qmxa"}},
                                  {702, {"b2qmxa", "z5wyjc"}},
                                  {703, {"b2qmxa", "z5wyjc", "m0rfq4"}},
                                  {710, {"b2qmxa", "z5wyjc", "m0rfq4"}}};
    for (const Step& step : steps) {
        UntilTotal(step.total);
        EXPECT_EQ(attribution.EventTokens(), step.tokens) << step.total;
    }
    EXPECT_EQ(social.AppEvents(),
              (std::vector<std::string>{"SESSION_TIME_2_MIN", "SESSION_TIME_5_MIN", "SESSION_TIME_10_MIN"}));
    engine->Quit();
    Start();
    Seconds(5);
    EXPECT_EQ(attribution.EventTokens().size(), 3u);  // a second run sends none of them again
    EXPECT_EQ(Counter().EventIndex(), 3);
}

TEST_F(SessionTimeEventTest, TheSkipStopsAtTheFirstMilestoneWithoutAMark) {
    Stored("{\"SessionTime_TimeSecond\": 400, \"SessionTime_5_Send\": 1}");
    Start();
    EXPECT_EQ(Counter().EventIndex(), 0);
    UntilTotal(402);
    EXPECT_EQ(attribution.EventTokens(), (std::vector<std::string>{"b2qmxa", "z5wyjc"}));  // the 5 goes again
}

TEST_F(SessionTimeEventTest, AnUnreadableSentMarkCountsAsSent) {
    struct Case {
        const char* stored;
        int32_t eventIndex;  // the next milestone to send
        int32_t total;       // the total the run goes on from
        const char* warning;
    };
    const Case cases[] = {
        {"{\"SessionTime_TimeSecond\": 130, \"SessionTime_2_Send\": \"x\"}", 1, 130, "marks SessionTime_2_Send could"},
        {"{\"SessionTime_TimeSecond\": 130, \"SessionTime_2_Send\": null}", 1, 130, "marks SessionTime_2_Send could"},
        {"{\"SessionTime_TimeSecond\": 400, \"SessionTime_2_Send\": 1, \"SessionTime_5_Send\": []}", 2, 400,
         "marks SessionTime_5_Send could"},
        // The whole file unreadable: every mark counts as sent.
        {"[130]", 5, 0, "marks SessionTime_2_Send, SessionTime_5_Send, SessionTime_10_Send, SessionTime_20_Send, "
                        "SessionTime_30_Send could"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Stored(c.stored);
        Start();
        EXPECT_EQ(Counter().EventIndex(), c.eventIndex);
        EXPECT_EQ(Counter().LastSaved(), c.total);
        EXPECT_EQ(log.Count(c.warning, Log::Level::Warning), 1);
        Seconds(5);
        EXPECT_TRUE(attribution.EventTokens().empty());
        EXPECT_TRUE(social.AppEvents().empty());
        // Stored as sent, so the next run does not send it either.
        EXPECT_EQ(OnDisk().GetInt(SessionTimeEvent::KeyOfIdx(c.eventIndex - 1), 0), 1);
        engine->Quit();
        log.Clear();
    }
}

TEST_F(SessionTimeEventTest, AnUnreadableTotalGoesOnFromTheLastMarkedMilestone) {
    Stored("{\"SessionTime_TimeSecond\": \"x\", \"SessionTime_2_Send\": 1, \"SessionTime_5_Send\": 1}");
    Start();
    EXPECT_EQ(Counter().LastSaved(), 300);
    EXPECT_EQ(Counter().EventIndex(), 2);
    EXPECT_EQ(log.Count("the play time (SessionTime_TimeSecond) could not be read from the preferences; it goes on from 300 s",
                        Log::Level::Warning),
              1);
    UntilTotal(302);
    EXPECT_TRUE(attribution.EventTokens().empty());
    EXPECT_EQ(Store().GetInt("SessionTime_TimeSecond", -1), 302);
}

TEST_F(SessionTimeEventTest, RealTimeCountsWhateverTheTimeScale) {
    Start();
    engine->SetTimeScale(0);
    Seconds(3);
    EXPECT_EQ(Store().GetInt("SessionTime_TimeSecond", -1), 3);
}

// At 60 frames a second each frame adds 1/60 s: the total keeps its fraction and grows, also
// long past the point where a single-precision total would stop (~146 hours).
TEST_F(SessionTimeEventTest, TheTotalGrowsFrameByFrameInDoublePrecision) {
    for (int32_t stored : {0, 1000000, 2000000000}) {
        Stored("{\"SessionTime_TimeSecond\": " + std::to_string(stored) +
               ", \"SessionTime_2_Send\": 1, \"SessionTime_5_Send\": 1, \"SessionTime_10_Send\": 1,"
               " \"SessionTime_20_Send\": 1, \"SessionTime_30_Send\": 1}");
        Start();
        Seconds(2);
        EXPECT_EQ(Store().GetInt("SessionTime_TimeSecond"), stored + 2) << stored;
        EXPECT_EQ(log.Count("Session Time : " + std::to_string(stored + 1)), 1) << stored;
        // One a second: kept out of a player's log.
        EXPECT_EQ(log.Count("Session Time : " + std::to_string(stored + 1), Log::Level::Trace), 1) << stored;
        engine.reset();
    }
}

// A total at the integer's top (stored as that, or as a larger number) is neither written nor
// logged again, and the due milestones go one per whole second of play, not one per frame.
TEST_F(SessionTimeEventTest, ASaturatedTotalStaysQuietAndSendsOneMilestoneASecond) {
    const std::vector<std::string> all{"b2qmxa", "z5wyjc", "m0rfq4", "h9cxnp", "e4tgzv"};
    for (const char* stored : {"2147483647", "1e12"}) {
        SCOPED_TRACE(stored);
        const std::size_t before = attribution.EventTokens().size();
        const auto sent = [&] {
            const std::vector<std::string> tokens = attribution.EventTokens();
            return std::vector<std::string>(tokens.begin() + static_cast<std::ptrdiff_t>(before), tokens.end());
        };
        log.Clear();
        Stored(std::string("{\"SessionTime_TimeSecond\": ") + stored + "}");
        Start();
        EXPECT_EQ(Counter().LastSaved(), 2147483647);
        Frames(30);
        EXPECT_TRUE(sent().empty());
        Seconds(3);  // three whole seconds begin: three milestones
        EXPECT_EQ(sent(), (std::vector<std::string>(all.begin(), all.begin() + 3)));
        Seconds(10);
        EXPECT_EQ(sent(), all);
        EXPECT_EQ(Counter().LastSaved(), 2147483647);
        EXPECT_EQ(log.Count("Session Time : "), 0);
        EXPECT_EQ(log.Count("Send Session Time Event : "), 5);
        engine.reset();
    }
}

TEST_F(SessionTimeEventTest, AMarkIsOnDiskAtOnceAndTheTotalOnPauseAndQuit) {
    Stored("{\"SessionTime_TimeSecond\": 118}");
    Start();
    UntilTotal(119);
    EXPECT_EQ(OnDisk().GetInt("SessionTime_TimeSecond"), 118);  // the total alone waits for a flush
    UntilTotal(120);
    EXPECT_EQ(OnDisk().GetInt("SessionTime_2_Send", 0), 1);  // no quit, no pause: flushed with the mark
    UntilTotal(125);
    EXPECT_EQ(OnDisk().GetInt("SessionTime_TimeSecond"), 120);
    engine->ApplicationPause(true);
    EXPECT_EQ(OnDisk().GetInt("SessionTime_TimeSecond"), 125);
    UntilTotal(127);
    engine->Quit();
    EXPECT_EQ(OnDisk().GetInt("SessionTime_TimeSecond"), 127);
}

// A game killed right after it sent a milestone has the mark on disk: the next run does not
// send it again.
TEST_F(SessionTimeEventTest, AGameKilledRightAfterAMilestoneKeepsItMarked) {
    Stored("{\"SessionTime_TimeSecond\": 119}");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        SessionTimeEvent::Instance = nullptr;
        FakeAttributionSdk own;
        FakeSocialSdk ownSocial;
        own.Start(AttributionConfig("q7vz2mkc9tfe", AttributionEnvironment::Production));
        ScopedSdks scoped(&own, &ownSocial, nullptr);
        EngineDef def;
        def.dataDirectory = dir.Path();
        Engine game(def);
        game.Scenes().Register("Analytics", [](Engine& e) { e.CreateObject("SessionTimeEvent").AddComponent<SessionTimeEvent>(); });
        game.LoadSceneNow("Analytics");
        for (int i = 0; i < 600 && own.EventTokens().empty(); ++i) game.StepFixed();
        const char sent = 's';
        (void)!write(pipeEnds[1], &sent, 1);
        for (;;) pause();  // killed here, before any quit or pause hook
    }
    close(pipeEnds[1]);
    char sent = 0;
    ASSERT_EQ(read(pipeEnds[0], &sent, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeEnds[0]);

    EXPECT_EQ(OnDisk().GetInt("SessionTime_2_Send", 0), 1);
    Start();
    Seconds(3);
    EXPECT_TRUE(attribution.EventTokens().empty());
    EXPECT_EQ(Counter().EventIndex(), 1);
}

TEST_F(SessionTimeEventTest, ASecondCounterRemovesItself) {
    attribution.Start(AttributionConfig("q7vz2mkc9tfe", AttributionEnvironment::Production));
    Run([](Engine& e) {
        e.CreateObject("SessionTimeEvent").AddComponent<SessionTimeEvent>();
        e.CreateObject("SessionTimeEvent").AddComponent<SessionTimeEvent>();
    });
    SessionTimeEvent* first = SessionTimeEvent::Instance;
    Seconds(3);
    int counters = 0;
    for (const auto& object : engine->Objects())
        if (object->GetComponent<SessionTimeEvent>()) ++counters;
    EXPECT_EQ(counters, 1);
    EXPECT_EQ(SessionTimeEvent::Instance, first);
    EXPECT_EQ(Store().GetInt("SessionTime_TimeSecond"), 3);  // counted once
    EXPECT_TRUE(first->GetGameObject().GetScene()->IsPersistent());
}

}  // namespace
