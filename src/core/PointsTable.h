// The points a run earns, as tuning data (game/Points.json): a merge by the level it makes,
// a completion, a repair and a matched repair's bonus, and the multipliers of a swipe that
// merges several times and of repairs that follow each other closely.
#pragma once

#include <cstdint>
#include <vector>

class JsonAsset;

struct PointsTable {
    // A merge that makes a level-2 block earns merge[0], level 3 merge[1], ...; a level past
    // the list takes its last entry.
    std::vector<int32_t> merge{10, 20, 40};
    int32_t complete = 60;       // added to the merge that completes a block
    int32_t repair = 100;        // a completed block taking off for a trap
    int32_t matchedRepair = 50;  // added to a repair of a trap of the block's own element
    int32_t comboMax = 4;        // the most a swipe's merge count multiplies its merges by
    float chainSeconds = 2.0f;   // a repair this soon after the one before continues its chain
    int32_t chainMax = 4;        // the most a chain's length multiplies a repair by

    // The points of one merge that makes a block of `level`, before the swipe's multiplier.
    int32_t MergePoints(int32_t level, bool completed) const;
    // What a swipe's merges are multiplied by: their count, up to comboMax (1 for one merge).
    int32_t Combo(int32_t merges) const;
    // The points of the `chain`-th repair of a chain (1 for a repair on its own).
    int32_t RepairPoints(int32_t chain, bool matched) const;

    // Reads the table; throws AssetError naming the file and the field.
    static PointsTable FromJson(const JsonAsset& asset);
};
