/*
 * Gives the slime count of the next wave, from the table below maxWaveIndex and by growth from
 * there on, and reads that table from JSON.
 */
#include "lane/WaveTable.h"

#include <limits>
#include <string>

#include "platform/JsonAsset.h"
#include "platform/Log.h"

int32_t WaveTable::NextWaveSlimeCount(int32_t waveIndex, int32_t currentSlimeCount) const {
    if (waveIndex >= 0 && waveIndex < maxWaveIndex) {
        // The number of the ended wave counts from 1 and the entries from 0, so it lands on the
        // following wave's entry.
        if (static_cast<std::size_t>(waveIndex) < waveDatas.size()) return waveDatas[static_cast<std::size_t>(waveIndex)].slimeCount;
        Log::Error("the wave table has no entry " + std::to_string(waveIndex) + "; the count stays " +
                   std::to_string(currentSlimeCount));
        return currentSlimeCount;
    }
    // 15 gives 16.5 and so 16; counts below 10 stand still, as 9 gives 9.9 and so 9.
    const float grown = static_cast<float>(currentSlimeCount) * 1.1f;  // single precision, truncated
    // The limit rounds up to 2147483648 as a float, so >= catches what the cast could not hold.
    if (grown >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (grown <= static_cast<float>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(grown);
}

WaveTable WaveTable::FromJson(const JsonAsset& asset) {
    const auto& list = asset.Array("/waveDatas");
    if (list.empty()) asset.Fail("/waveDatas", "expected at least one wave");
    // Bounded by the list's size, so each index below it has an entry.
    const int32_t maxWaveIndex = asset.Int("/maxWaveIndex", 0, static_cast<int32_t>(list.size()));
    std::vector<WaveData> waves;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/waveDatas/" + std::to_string(i);
        WaveData wave;
        wave.waveIndex = asset.Has(at + "/waveIndex") ? asset.Int(at + "/waveIndex") : static_cast<int32_t>(i);
        wave.slimeCount = asset.Int(at + "/slimeCount", 0, 100000);
        waves.push_back(wave);
    }
    return WaveTable(maxWaveIndex, std::move(waves));
}
