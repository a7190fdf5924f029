// The history's content and its file: a run's record and the totals written and read back as
// they were, bad members refused by name, and the window of the latest runs.
#include "history/HistoryData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

RunRecord PlayedRun(int32_t wave, int32_t saved, int32_t blocks = 0, double seconds = 10, bool abandoned = false) {
    RunRecord record;
    record.wave = wave;
    record.saved = saved;
    record.blocks = blocks;
    record.playSeconds = seconds;
    record.date = "2026-12-24T21:00:00Z";
    record.startStep = 100;
    record.endStep = 100 + static_cast<uint64_t>(seconds * 60);
    record.abandoned = abandoned;
    return record;
}

// A history file's text with `recent` as its list and totals that cover it.
std::string FileWith(const std::string& recent, const std::string& totals =
                                                     "{\"runsPlayed\":5,\"bestWave\":9,\"bestSaved\":50,"
                                                     "\"totalSaved\":60,\"blocksCompleted\":4,\"playSeconds\":100}") {
    return "{\"version\":1,\"totals\":" + totals + ",\"recent\":" + recent + "}";
}

const char* GOOD_RUN =
    "{\"wave\":3,\"saved\":12,\"blocks\":2,\"playSeconds\":81.5,\"date\":\"2026-12-24T21:00:00Z\",\"replay\":\"r.jsonl\","
    "\"startStep\":120,\"endStep\":5000,\"abandoned\":false}";

TEST(HistoryDataTest, ARecordAndTheTotalsReadBackAsWritten) {
    HistoryData data;
    RunRecord withReplay = PlayedRun(4, 17, 3, 95.25);
    withReplay.replay = "run-0007.jsonl";
    data.Add(withReplay);
    data.Add(PlayedRun(2, 5, 0, 30.5, true));
    std::string error;
    const auto read = HistoryData::Parse(data.ToJson(), "history.json", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, data);
    EXPECT_EQ(read->Recent().front().replay, "run-0007.jsonl");
    EXPECT_TRUE(read->Recent().back().abandoned);

    const auto record = RunRecord::FromJson(nlohmann::json::parse(GOOD_RUN), "x", &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->wave, 3);
    EXPECT_EQ(record->endStep, 5000u);
    EXPECT_EQ(RunRecord::FromJson(nlohmann::json::parse(record->ToJson().dump()), "x", &error), record);
}

TEST(HistoryDataTest, TheTotalsCountEveryRunAndTheListKeepsTheLatestThirty) {
    HistoryData data;
    for (int32_t i = 1; i <= 35; ++i) data.Add(PlayedRun(i == 3 ? 50 : i % 7 + 1, i, 1, 2.5, i == 35));
    const HistoryTotals& totals = data.Totals();
    EXPECT_EQ(totals.runsPlayed, 35);
    EXPECT_EQ(totals.bestWave, 50);  // run 3 has left the list but still holds the best wave
    EXPECT_EQ(totals.bestSaved, 35);
    EXPECT_EQ(totals.totalSaved, 35 * 36 / 2);
    EXPECT_EQ(totals.blocksCompleted, 35);
    EXPECT_DOUBLE_EQ(totals.playSeconds, 35 * 2.5);
    ASSERT_EQ(data.Recent().size(), HistoryData::RECENT_RUNS);
    EXPECT_EQ(data.Recent().front().saved, 6);  // runs 6 to 35, oldest first
    EXPECT_EQ(data.Recent().back().saved, 35);
    EXPECT_TRUE(data.Recent().back().abandoned);
    // The file keeps what the memory has, the runs gone from the list included in the totals.
    const auto read = HistoryData::Parse(data.ToJson(), "history.json", nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, data);
}

// The best run (the most saved, the first of equals) is remembered after it leaves the list,
// since its replay stays in the archive for it.
TEST(HistoryDataTest, TheBestRunIsKeptAfterItLeavesTheList) {
    HistoryData data;
    EXPECT_FALSE(data.Best());
    RunRecord best = PlayedRun(6, 40);
    best.replay = "run-best.jsonl";
    data.Add(PlayedRun(2, 0));
    data.Add(best);
    for (int32_t i = 0; i < 35; ++i) data.Add(PlayedRun(3, i % 2 ? 40 : 7));  // equals do not take its place
    ASSERT_TRUE(data.Best());
    EXPECT_EQ(data.Best()->replay, "run-best.jsonl");
    const auto read = HistoryData::Parse(data.ToJson(), "history.json", nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, data);
    // A file without the member takes the best of its list.
    const auto older = HistoryData::Parse(FileWith("[" + std::string(GOOD_RUN) + "]"), "h.json", nullptr);
    ASSERT_TRUE(older && older->Best());
    EXPECT_EQ(older->Best()->replay, "r.jsonl");
}

TEST(HistoryDataTest, ABadFileIsRefusedNamingTheFileAndTheMember) {
    struct Case {
        std::string text;
        const char* error;
    };
    const std::string run(GOOD_RUN);
    const auto with = [&](const std::string& member, const std::string& value) {
        nlohmann::json record = nlohmann::json::parse(run);
        if (value.empty())
            record.erase(member);
        else
            record[member] = nlohmann::json::parse(value);
        return FileWith("[" + run + "," + record.dump() + "]");
    };
    const Case cases[] = {
        {"", "h.json: /: expected one JSON object"},
        {"[1,2]", "h.json: /: expected one JSON object"},
        {"{\"totals\":{},\"recent\":[]}", "h.json: /version: missing"},
        {"{\"version\":2,\"totals\":{},\"recent\":[]}", "h.json: /version: expected 1"},
        {"{\"version\":1,\"recent\":[]}", "h.json: /totals: missing"},
        {FileWith("[]", "{\"runsPlayed\":-1}"), "h.json: /totals/runsPlayed: expected an integer from 0"},
        {FileWith("[]", "{\"runsPlayed\":1,\"bestWave\":1.5}"), "h.json: /totals/bestWave: expected an integer"},
        {FileWith("[]",
                  "{\"runsPlayed\":1,\"bestWave\":1,\"bestSaved\":1,\"totalSaved\":1,\"blocksCompleted\":1,"
                  "\"playSeconds\":\"long\"}"),
         "h.json: /totals/playSeconds: expected a non-negative number"},
        {FileWith("{}"), "h.json: /recent: expected a list of runs"},
        {FileWith("[7]"), "h.json: /recent/0: expected an object"},
        {with("wave", "-1"), "h.json: /recent/1/wave: expected an integer from 0 to 2147483647"},
        {with("wave", "\"3\""), "h.json: /recent/1/wave: expected an integer"},
        {with("saved", "4294967296"), "h.json: /recent/1/saved: expected an integer"},
        {with("blocks", ""), "h.json: /recent/1/blocks: missing"},
        {with("playSeconds", "-2"), "h.json: /recent/1/playSeconds: expected a non-negative number of seconds"},
        {with("date", "20261224"), "h.json: /recent/1/date: expected a string"},
        {with("replay", "null"), "h.json: /recent/1/replay: expected a string"},
        {with("startStep", "-5"), "h.json: /recent/1/startStep: expected a non-negative integer"},
        {with("endStep", "10"), "h.json: /recent/1/endStep: expected at least startStep"},
        {with("abandoned", "1"), "h.json: /recent/1/abandoned: expected true or false"},
        {with("wave", "10"), "h.json: /recent/1/wave: more than /totals/bestWave"},
        {FileWith("[" + run + "]", "{\"runsPlayed\":0,\"bestWave\":9,\"bestSaved\":50,\"totalSaved\":0,"
                                   "\"blocksCompleted\":0,\"playSeconds\":0}"),
         "h.json: /totals/runsPlayed: fewer than the runs listed in /recent"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(HistoryData::Parse(c.text, "h.json", &error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n  gave: " << error;
    }
    // Members it does not know, and a replay or abandoned flag left out, are no fault.
    std::string error;
    const auto lenient = HistoryData::Parse(with("replay", "") + "", "h.json", &error);
    ASSERT_TRUE(lenient) << error;
    EXPECT_EQ(lenient->Recent().back().replay, "");
    EXPECT_TRUE(HistoryData::Parse(with("colour", "\"green\""), "h.json", &error)) << error;
}

// Files written before the points were kept have no points in their runs nor a best in their
// totals: they still load, each run with no points, the best taken from the runs listed; a
// file that has them reads them back, and a listed run beyond its best is refused.
TEST(HistoryDataTest, FilesWithoutPointsStillLoadAndPointsReadBack) {
    std::string error;
    const auto old = HistoryData::Parse(FileWith(std::string("[") + GOOD_RUN + "]"), "history.json", &error);
    ASSERT_TRUE(old) << error;
    EXPECT_EQ(old->Recent().front().points, 0);
    EXPECT_EQ(old->Totals().bestPoints, 0);

    HistoryData data;
    RunRecord first = PlayedRun(4, 17);
    first.points = 1250;
    RunRecord second = PlayedRun(2, 5);
    second.points = 300;
    data.Add(first);
    data.Add(second);
    EXPECT_EQ(data.Totals().bestPoints, 1250);
    const auto read = HistoryData::Parse(data.ToJson(), "history.json", &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, data);
    EXPECT_EQ(read->Recent().back().points, 300);

    struct Case {
        std::string text;
        const char* message;  // empty: read, with `best` as the best points
        int32_t best;
    };
    const std::string withPoints = std::string(GOOD_RUN).insert(std::string(GOOD_RUN).size() - 1, ",\"points\":700");
    const std::string totals = "{\"runsPlayed\":5,\"bestWave\":9,\"bestSaved\":50,\"totalSaved\":60,"
                               "\"blocksCompleted\":4,\"playSeconds\":100";
    const Case cases[] = {
        {FileWith("[" + withPoints + "]"), "", 700},  // no best in the totals: the runs' best
        {FileWith("[" + withPoints + "]", totals + ",\"bestPoints\":900}"), "", 900},
        {FileWith("[" + withPoints + "]", totals + ",\"bestPoints\":500}"),
         "history.json: /recent/0/points: more than /totals/bestPoints", 0},
        {FileWith("[" + withPoints + "]", totals + ",\"bestPoints\":-1}"), "history.json: /totals/bestPoints", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string problem;
        const auto parsed = HistoryData::Parse(c.text, "history.json", &problem);
        if (*c.message) {
            EXPECT_FALSE(parsed);
            EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
        } else {
            ASSERT_TRUE(parsed) << problem;
            EXPECT_EQ(parsed->Totals().bestPoints, c.best);
        }
    }
    std::string refused;
    const std::string badRun = std::string(GOOD_RUN).insert(std::string(GOOD_RUN).size() - 1, ",\"points\":\"many\"");
    EXPECT_FALSE(RunRecord::FromJson(nlohmann::json::parse(badRun), "history.json: /recent/0", &refused));
    EXPECT_EQ(refused, "history.json: /recent/0/points: expected an integer from 0 to 2147483647");
}

}  // namespace
