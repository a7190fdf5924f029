// The wave table: slime counts of the first waves; beyond it each wave has 10 % more slimes
// than the one before (the wave controller caps the count at 200).
#pragma once

#include <cstdint>
#include <vector>

class JsonAsset;

struct WaveData {
    int32_t waveIndex = 0;  // the entry's label; nothing reads it
    int32_t slimeCount = 0;
};

class WaveTable {
public:
    WaveTable() = default;
    WaveTable(int32_t maxWaveIndex, std::vector<WaveData> waveDatas)
        : maxWaveIndex(maxWaveIndex), waveDatas(std::move(waveDatas)) {}

    // The slime count of the wave after wave number `waveIndex`, which had
    // `currentSlimeCount` slimes.
    int32_t NextWaveSlimeCount(int32_t waveIndex, int32_t currentSlimeCount) const;
    int32_t FirstWaveSlimeCount() const { return waveDatas.empty() ? 0 : waveDatas.front().slimeCount; }

    int32_t MaxWaveIndex() const { return maxWaveIndex; }
    const std::vector<WaveData>& WaveDatas() const { return waveDatas; }

    // Reads the table; refuses (AssetError) an empty table, one shorter than maxWaveIndex,
    // or a negative count.
    static WaveTable FromJson(const JsonAsset& asset);

private:
    int32_t maxWaveIndex = 0;
    std::vector<WaveData> waveDatas;
};
