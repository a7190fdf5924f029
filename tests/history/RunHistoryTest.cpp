// The player's history on the game scene: off unless asked for, one record per run at its game
// over or when the player leaves it, kept in history.json, and a broken file set aside and
// rebuilt from what can be recovered.
#include "history/RunHistory.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "core/RunScore.h"
#include "lane/WaveController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "platform/input/Input.h"
#include "support/GameFixture.h"

namespace {

class RunHistoryTest : public GameFixture {
protected:
    void TearDown() override {
        GameFixture::TearDown();
        RunHistory::EnableByDefault(false);
        RunHistory::SetRebuildSource({});
    }
    // Esc, as a player opens the pause popup.
    void OpenPause() {
        engine->GetInput().QueueKey(Key::Escape, true);
        Frames(1);
        engine->GetInput().QueueKey(Key::Escape, false);
        Frames(1);
    }
    void EndRun() { Player::Instance->DecreaseHealth(Player::Instance->Health()); }
    RunHistory& History() { return *RunHistory::Instance; }
    std::vector<std::string> SetAside() const {
        std::vector<std::string> found;
        for (const auto& name : dataDir.Files())
            if (name.rfind("history.json.corrupt-", 0) == 0) found.push_back(name);
        return found;
    }
    // The history as the file holds it now.
    HistoryData Stored() const {
        std::string error;
        auto read = HistoryData::Parse(dataDir.Read("history.json"), "history.json", &error);
        EXPECT_TRUE(read) << error;
        return read.value_or(HistoryData{});
    }
};

TEST_F(RunHistoryTest, OffByDefaultItRecordsAndWritesNothing) {
    dataDir.Write("history.json", "not a history");  // not even read, so never set aside
    StartScene();
    EndRun();
    engine->ApplicationPause(true);
    engine->Quit();
    EXPECT_FALSE(History().Enabled());
    EXPECT_TRUE(History().Data().Empty());
    EXPECT_EQ(dataDir.Read("history.json"), "not a history");
    EXPECT_TRUE(SetAside().empty());
}

TEST_F(RunHistoryTest, EachRunIsRecordedOnceWhenItEndsOrIsLeft) {
    RunHistory::EnableByDefault();
    StartScene();
    GameManager& manager = *GameManager::Instance;
    const uint64_t firstStart = manager.RunStartFrame();
    manager.GoNextWave();
    Seconds(2);
    Player::Instance->SlimeCountUpdate(6);
    EndRun();
    const uint64_t firstEnd = engine->GetTime().frameCount;
    Player::Instance->DecreaseHealth(10);  // another hit at 0 health shows the end popup again
    Frames(3);
    ASSERT_EQ(History().Data().Totals().runsPlayed, 1);
    const RunRecord first = History().Data().Recent().back();
    EXPECT_EQ(first.wave, 2);
    EXPECT_EQ(first.saved, 6);
    EXPECT_EQ(first.blocks, 0);
    EXPECT_FALSE(first.abandoned);
    EXPECT_EQ(first.startStep, firstStart);
    EXPECT_EQ(first.endStep, firstEnd);
    EXPECT_NEAR(first.playSeconds, static_cast<double>(firstEnd - firstStart) / 60, 0.002);
    EXPECT_EQ(first.date.size(), 20u);  // 2026-12-24T21:00:00Z
    EXPECT_EQ(first.date.back(), 'Z');
    EXPECT_EQ(Stored(), History().Data());  // written at the record

    // The end popup's retry is a new run; a restart in the middle of one (the pause popup's)
    // leaves it as abandoned, and so does going home from the pause popup.
    Press("RestartButton");
    Seconds(1);
    Player::Instance->SlimeCountUpdate(2);
    OpenPause();
    Press("PauseRestartButton");
    Seconds(1);
    OpenPause();
    Press("PauseHomeButton");
    Frames(3);
    EXPECT_EQ(engine->ActiveScene()->Name(), "Title");
    const auto& recent = History().Data().Recent();
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_TRUE(recent[1].abandoned);
    EXPECT_EQ(recent[1].saved, 2);
    EXPECT_TRUE(recent[2].abandoned);
    EXPECT_EQ(recent[2].saved, 0);
    EXPECT_EQ(History().Data().Totals().totalSaved, 8);
    EXPECT_EQ(Stored(), History().Data());
}

// A run left behind on the title (a new run started over one that could be continued) comes
// in from its replay: recorded as left, dated now, written at once, while runs are recorded.
TEST_F(RunHistoryTest, ARunLeftFromTheTitleIsRecordedAsLeftAndWritten) {
    RunHistory::EnableByDefault();
    StartScene("Title");
    RunRecord left;
    left.wave = 4;
    left.saved = 9;
    left.replay = "run-20270105-040000-00000001.jsonl";
    History().RecordLeftRun(left);
    History().SetRecording(false);
    History().RecordLeftRun(left);  // not while runs are not recorded
    const HistoryData stored = Stored();
    ASSERT_EQ(stored.Recent().size(), 1u);
    EXPECT_TRUE(stored.Recent()[0].abandoned);
    EXPECT_EQ(stored.Recent()[0].wave, 4);
    EXPECT_EQ(stored.Recent()[0].saved, 9);
    EXPECT_EQ(stored.Recent()[0].date.size(), std::string("2027-01-05T04:00:00Z").size());
    EXPECT_EQ(stored.Totals().runsPlayed, 1);
}

// A run's record holds its points while they are kept, and none in the classic game.
TEST_F(RunHistoryTest, ARunsPointsAreRecorded) {
    for (const bool points : {true, false}) {
        SCOPED_TRACE(points);
        PlaySettings::Current.points = points;
        RunHistory::EnableByDefault();
        StartScene();
        RunScore::Instance->AddRepair({0, 0, 0}, false);
        EndRun();
        ASSERT_EQ(History().Data().Recent().size(), points ? 1u : 2u);
        EXPECT_EQ(History().Data().Recent().back().points, points ? 100 : 0);
        EXPECT_EQ(Stored().Totals().bestPoints, 100);
        engine.reset();
        RunHistory::EnableByDefault(false);
    }
}

TEST_F(RunHistoryTest, WhileNotRecordingARunAddsNothing) {
    RunHistory::EnableByDefault();
    StartScene();
    History().SetRecording(false);
    EndRun();
    EXPECT_TRUE(History().Data().Empty());
    History().SetRecording(true);
    Press("RestartButton");
    EndRun();
    EXPECT_EQ(History().Data().Totals().runsPlayed, 1);
}

TEST_F(RunHistoryTest, AnUnreadableFileIsSetAsideAndTheHistoryRebuilt) {
    RunRecord recovered;
    recovered.wave = 7;
    recovered.saved = 40;
    recovered.date = "2026-12-20T10:00:00Z";
    recovered.replay = "run-3.jsonl";
    recovered.endStep = 9000;
    struct Case {
        const char* file;
        bool withSource;
        std::vector<RunRecord> source;
        int64_t runs;
    };
    const Case cases[] = {
        {"{\"version\":1,\"totals\":", true, {recovered, recovered}, 2},
        {"{\"version\":1,\"totals\":{},\"recent\":[]}", true, {}, 0},  // the source has nothing
        {"[]", false, {}, 0},                                          // no source is set
    };
    for (const Case& c : cases) {
        dataDir.Write("history.json", c.file);
        RunHistory::EnableByDefault();
        if (c.withSource) {
            const std::vector<RunRecord> runs = c.source;
            RunHistory::SetRebuildSource([runs] { return runs; });
        } else {
            RunHistory::SetRebuildSource({});
        }
        StartScene();
        EXPECT_EQ(History().Data().Totals().runsPlayed, c.runs) << c.file;
        ASSERT_EQ(SetAside().size(), 1u) << c.file;
        EXPECT_EQ(dataDir.Read(SetAside().front()), c.file);
        EXPECT_EQ(log.Count("run history " + (dataDir / "history.json").string() + " is unreadable"), 1) << c.file;
        if (c.runs > 0) {
            EXPECT_EQ(History().Data().Totals().bestWave, 7);
            EXPECT_EQ(Stored(), History().Data());  // the rebuilt history is written at once
        }
        // From here on it is a history like any other: the next run is added and written.
        EndRun();
        EXPECT_EQ(Stored().Totals().runsPlayed, c.runs + 1) << c.file;
        engine.reset();
        std::filesystem::remove(dataDir / SetAside().front());
        std::filesystem::remove(dataDir / "history.json");
        log.Clear();
    }
}

}  // namespace
