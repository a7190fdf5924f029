// What the player's history holds: the totals of every run played and the records of the
// latest runs, oldest first. Older runs leave the list but stay counted in the totals. Read
// from and written to the text of the history file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/RunRecord.h"

struct HistoryTotals {
    int64_t runsPlayed = 0;
    int32_t bestWave = 0;
    int32_t bestSaved = 0;
    int64_t totalSaved = 0;
    int64_t blocksCompleted = 0;
    double playSeconds = 0;
    int32_t bestPoints = 0;  // the most points one run made

    bool operator==(const HistoryTotals&) const = default;
};

class HistoryData {
public:
    // The latest runs kept with their records.
    static constexpr std::size_t RECENT_RUNS = 30;

    const HistoryTotals& Totals() const { return totals; }
    const std::deque<RunRecord>& Recent() const { return recent; }
    // The run that saved the most, the first of equals, however long ago it was played: its
    // replay is kept in the archive. Empty while no run has saved anything.
    const std::optional<RunRecord>& Best() const { return best; }
    bool Empty() const { return totals.runsPlayed == 0; }

    // Counts the run in the totals and lists it last; the oldest listed run leaves the list
    // once more than RECENT_RUNS are listed.
    void Add(const RunRecord& record);
    void Clear() { *this = {}; }
    // The history of these runs alone, in their order (a history rebuilt from what is left).
    static HistoryData Of(const std::vector<RunRecord>& records);

    // The file's text: one JSON object, indented (docs/history.md).
    std::string ToJson() const;
    // The history in `text`; nothing, with `error` set to "FILE: /pointer: problem", when it
    // is not the file's format or holds a value no history can have (`file` names it).
    static std::optional<HistoryData> Parse(std::string_view text, std::string_view file, std::string* error);

    bool operator==(const HistoryData&) const = default;

private:
    HistoryTotals totals;
    std::deque<RunRecord> recent;
    std::optional<RunRecord> best;
};
