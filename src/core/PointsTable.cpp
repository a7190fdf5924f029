/*
 * Turns merges and repairs into points from a table that is either the built-in defaults or read
 * from JSON. Reading checks the range of every number, so the scoring methods work on bounded
 * values; they still guard against short lists and low multipliers, since a table can also be
 * filled in directly.
 */
#include "core/PointsTable.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "platform/JsonAsset.h"
#include "platform/Log.h"

namespace {
constexpr int32_t MAX_POINTS = 1000000;  // per merge or repair: far above any sensible value
}

int32_t PointsTable::MergePoints(int32_t level, bool completed) const {
    int32_t points = 0;
    if (!merge.empty() && level >= 2) {
        // With the default list 10, 20, 40, level 3 takes entry 1 (20) and level 5 is held to
        // entry 2 (40).
        const auto index = std::min(static_cast<std::size_t>(level - 2), merge.size() - 1);
        points = merge[index];
    }
    return points + (completed ? complete : 0);
}

// The inner max keeps the upper bound at 1 or more, because std::clamp needs its bounds in order.
int32_t PointsTable::Combo(int32_t merges) const { return std::clamp(merges, 1, std::max(1, comboMax)); }

int32_t PointsTable::RepairPoints(int32_t chain, bool matched) const {
    const int32_t multiplier = std::clamp(chain, 1, std::max(1, chainMax));
    // The bonus is multiplied too: by the defaults, a matched third repair earns (100 + 50) * 3 =
    // 450.
    return (repair + (matched ? matchedRepair : 0)) * multiplier;
}

PointsTable PointsTable::FromJson(const JsonAsset& asset) {
    constexpr std::array<std::string_view, 7> known{"merge",    "complete", "repair",    "matchedRepair",
                                                    "comboMax", "chainSeconds", "chainMax"};
    for (const auto& [name, value] : asset.Object("").items())
        if (std::find(known.begin(), known.end(), name) == known.end())
            Log::Warning(asset.Name() + ": /" + name + ": unknown member, ignored (expected merge, complete, repair, "
                         "matchedRepair, comboMax, chainSeconds or chainMax)");
    PointsTable table;
    const auto& levels = asset.Array("/merge");
    if (levels.empty()) asset.Fail("/merge", "expected the points of at least one level");
    // Drops the default entries, which would otherwise stay ahead of the ones read.
    table.merge.clear();
    for (std::size_t i = 0; i < levels.size(); ++i)
        table.merge.push_back(asset.Int("/merge/" + std::to_string(i), 0, MAX_POINTS));
    table.complete = asset.Int("/complete", 0, MAX_POINTS);
    table.repair = asset.Int("/repair", 0, MAX_POINTS);
    table.matchedRepair = asset.Int("/matchedRepair", 0, MAX_POINTS);
    table.comboMax = asset.Int("/comboMax", 1, 16);
    table.chainMax = asset.Int("/chainMax", 1, 16);
    const float seconds = asset.Float("/chainSeconds");
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(seconds >= 0 && seconds <= 60)) asset.Fail("/chainSeconds", "expected a number of seconds from 0 to 60");
    table.chainSeconds = seconds;
    return table;
}
