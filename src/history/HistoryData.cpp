/*
 * Keeps the totals, the short list of latest runs and the best run in step, and turns them to and
 * from JSON text. A single run enters through Add, and Of repeats Add over a list, so a rebuilt
 * history follows the same rules as one grown run by run. ToJson writes the layout Parse reads.
 * Parse fills a local HistoryData and returns it after the last check, so a refused file yields
 * nothing rather than a half-filled history.
 */
#include "history/HistoryData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// ToJson writes this number and Parse demands exactly it, so raising it makes Parse refuse the
// files already on disk. The message in Parse spells out the 1 and has to change along with it.
constexpr int64_t FORMAT_VERSION = 1;

// Additions to the totals stop at the top of their range instead of wrapping.
int64_t Plus(int64_t total, int64_t value) { return total > INT64_MAX - value ? INT64_MAX : total + value; }

// The constant false lets a bool function fail with `return Fail(...)`; Parse ignores it and
// returns nullopt itself. A null `error` just drops the message.
bool Fail(std::string* error, std::string_view file, std::string_view pointer, std::string_view problem) {
    if (error) *error = std::string(file) + ": " + std::string(pointer) + ": " + std::string(problem);
    return false;
}

// A non-negative integer member of `totals`, within `max`.
bool ReadTotal(const nlohmann::json& totals, const char* name, int64_t max, int64_t& out, std::string_view file,
               std::string* error) {
    const std::string pointer = std::string("/totals/") + name;
    const auto found = totals.find(name);
    if (found == totals.end()) return Fail(error, file, pointer, "missing");
    // The parser stores non-negative integers as unsigned, so the range is tested as uint64_t
    // before the value becomes int64_t: 9223372036854775808 is refused instead of turning
    // negative. A negative number takes the second branch and fails there, and 3.0 fails as well
    // because it is a float.
    const bool fits = found->is_number_unsigned() ? found->get<uint64_t>() <= static_cast<uint64_t>(max)
                                                  : found->is_number_integer() && found->get<int64_t>() >= 0;
    if (!fits) return Fail(error, file, pointer, "expected an integer from 0 to " + std::to_string(max));
    out = found->get<int64_t>();
    return true;
}

}  // namespace

// Expects counts that are not negative, since Plus guards only the upper end of the range.
void HistoryData::Add(const RunRecord& record) {
    totals.runsPlayed = Plus(totals.runsPlayed, 1);
    totals.bestWave = std::max(totals.bestWave, record.wave);
    totals.bestSaved = std::max(totals.bestSaved, record.saved);
    totals.bestPoints = std::max(totals.bestPoints, record.points);
    totals.totalSaved = Plus(totals.totalSaved, record.saved);
    totals.blocksCompleted = Plus(totals.blocksCompleted, record.blocks);
    // Kept to the millisecond, as a record's time is, so that the sum does not gather noise.
    totals.playSeconds = std::round((totals.playSeconds + record.playSeconds) * 1000) / 1000;
    // `best` is a copy of its own, so it outlives the run's place in `recent`. The strict
    // comparison keeps the earlier of equals: runs saving 3, 5 and 5 leave the second one as best.
    if (record.saved > 0 && (!best || record.saved > best->saved)) best = record;
    recent.push_back(record);
    while (recent.size() > RECENT_RUNS) recent.pop_front();
}

// The order matters for the list and for ties. Forty records give runsPlayed 40, while the list
// keeps the last 30.
HistoryData HistoryData::Of(const std::vector<RunRecord>& records) {
    HistoryData data;
    for (const RunRecord& record : records) data.Add(record);
    return data;
}

// The ordered JSON type keeps the members in the order they are added here, so the file's layout
// stays the same from one write to the next.
std::string HistoryData::ToJson() const {
    nlohmann::ordered_json runs = nlohmann::ordered_json::array();
    for (const RunRecord& record : recent) runs.push_back(record.ToJson());
    nlohmann::ordered_json document{
        {"version", FORMAT_VERSION},
        {"totals",
         {{"runsPlayed", totals.runsPlayed},
          {"bestWave", totals.bestWave},
          {"bestSaved", totals.bestSaved},
          {"totalSaved", totals.totalSaved},
          {"blocksCompleted", totals.blocksCompleted},
          {"playSeconds", totals.playSeconds},
          {"bestPoints", totals.bestPoints}}},
        {"recent", std::move(runs)}};
    // Left out rather than written as null when no run has saved anything; Parse takes both forms
    // as no best run.
    if (best) document["best"] = best->ToJson();
    return document.dump(2) + "\n";
}

std::optional<HistoryData> HistoryData::Parse(std::string_view text, std::string_view file, std::string* error) {
    // A byte-order mark is not written by the game but tolerated on reading.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test reports like any other bad file.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        Fail(error, file, "/", "expected one JSON object");
        return std::nullopt;
    }
    // Checked before the other members, so a file in another format is reported by its version and
    // not by the first member it happens to lack.
    const auto version = document.find("version");
    if (version == document.end()) {
        Fail(error, file, "/version", "missing");
        return std::nullopt;
    }
    if (!version->is_number_integer() || version->get<int64_t>() != FORMAT_VERSION) {
        Fail(error, file, "/version", "expected 1 (a history written by another version of the game is kept as it is)");
        return std::nullopt;
    }

    HistoryData data;
    const auto totals = document.find("totals");
    if (totals == document.end() || !totals->is_object()) {
        Fail(error, file, "/totals", totals == document.end() ? "missing" : "expected an object");
        return std::nullopt;
    }
    // ReadTotal writes 64-bit values, so the two 32-bit totals pass through these locals; the
    // INT32_MAX limit makes the later casts lossless. The chain stops at the first failure, so
    // `error` names the first bad member.
    int64_t bestWave = 0, bestSaved = 0;
    if (!ReadTotal(*totals, "runsPlayed", INT64_MAX, data.totals.runsPlayed, file, error) ||
        !ReadTotal(*totals, "bestWave", INT32_MAX, bestWave, file, error) ||
        !ReadTotal(*totals, "bestSaved", INT32_MAX, bestSaved, file, error) ||
        !ReadTotal(*totals, "totalSaved", INT64_MAX, data.totals.totalSaved, file, error) ||
        !ReadTotal(*totals, "blocksCompleted", INT64_MAX, data.totals.blocksCompleted, file, error))
        return std::nullopt;
    data.totals.bestWave = static_cast<int32_t>(bestWave);
    data.totals.bestSaved = static_cast<int32_t>(bestSaved);
    const auto seconds = totals->find("playSeconds");
    // The order of the tests matters: get<double>() throws on a value that is not a number, so
    // presence and type come first. Whole numbers such as 90 pass too.
    if (seconds == totals->end() || !seconds->is_number() || !std::isfinite(seconds->get<double>()) ||
        seconds->get<double>() < 0) {
        Fail(error, file, "/totals/playSeconds",
             seconds == totals->end() ? "missing" : "expected a non-negative number of seconds");
        return std::nullopt;
    }
    data.totals.playSeconds = seconds->get<double>();
    // The best points: absent in files written before the points were kept.
    bool pointsTotal = false;
    if (totals->contains("bestPoints")) {
        int64_t bestPoints = 0;
        if (!ReadTotal(*totals, "bestPoints", INT32_MAX, bestPoints, file, error)) return std::nullopt;
        data.totals.bestPoints = static_cast<int32_t>(bestPoints);
        pointsTotal = true;
    }

    const auto runs = document.find("recent");
    if (runs == document.end() || !runs->is_array()) {
        Fail(error, file, "/recent", runs == document.end() ? "missing" : "expected a list of runs");
        return std::nullopt;
    }
    const std::string prefix = std::string(file) + ": /recent/";
    // The index goes into the location given to FromJson, so a problem in the third run is placed
    // at /recent/2.
    for (std::size_t i = 0; i < runs->size(); ++i) {
        auto record = RunRecord::FromJson((*runs)[i], prefix + std::to_string(i), error);
        if (!record) return std::nullopt;
        // The totals count every listed run: a listed run beyond them is a file made by hand.
        if (record->wave > data.totals.bestWave) {
            Fail(error, file, "/recent/" + std::to_string(i) + "/wave", "more than /totals/bestWave");
            return std::nullopt;
        }
        if (record->saved > data.totals.bestSaved) {
            Fail(error, file, "/recent/" + std::to_string(i) + "/saved", "more than /totals/bestSaved");
            return std::nullopt;
        }
        // Compared only when the file states the total; against the default of 0, every run with
        // points in a file without it would be refused.
        if (pointsTotal && record->points > data.totals.bestPoints) {
            Fail(error, file, "/recent/" + std::to_string(i) + "/points", "more than /totals/bestPoints");
            return std::nullopt;
        }
        // Without a stated total the best is gathered from the listed runs: 120 and 80 points give
        // 120.
        if (!pointsTotal) data.totals.bestPoints = std::max(data.totals.bestPoints, record->points);
        data.recent.push_back(std::move(*record));
    }
    // Counts the whole list before it is shortened, so runsPlayed 2 with three listed runs is
    // refused. The cast keeps the value, as ReadTotal let no negative through.
    if (static_cast<uint64_t>(data.totals.runsPlayed) < data.recent.size()) {
        Fail(error, file, "/totals/runsPlayed", "fewer than the runs listed in /recent");
        return std::nullopt;
    }
    // The best run: written since the replays of the archive are kept for it; a history
    // without one takes the best of the runs it lists.
    if (const auto best = document.find("best"); best != document.end() && !best->is_null()) {
        auto record = RunRecord::FromJson(*best, std::string(file) + ": /best", error);
        if (!record) return std::nullopt;
        if (record->saved > data.totals.bestSaved) {
            Fail(error, file, "/best/saved", "more than /totals/bestSaved");
            return std::nullopt;
        }
        data.best = std::move(*record);
    } else {
        // Uses the same test as Add and runs before the list is shortened: of 35 listed runs the
        // best may be among the five about to be dropped.
        for (const RunRecord& record : data.recent)
            if (record.saved > 0 && (!data.best || record.saved > data.best->saved)) data.best = record;
    }
    // A longer list (kept by another version) keeps its latest runs.
    while (data.recent.size() > RECENT_RUNS) data.recent.pop_front();
    return data;
}
