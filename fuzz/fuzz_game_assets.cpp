// Arbitrary bytes as the game's data tables (GameData.json, WaveTable.json, Points.json), through the same
// reader the game starts with. A broken file must be refused with an AssetError naming it;
// any other exception would stop the game without its one-line message. An accepted table
// must hold what the game relies on.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/GameData.h"
#include "core/PointsTable.h"
#include "lane/WaveTable.h"
#include "platform/JsonAsset.h"

namespace {

// A refusal names the file it refuses.
void CheckRefusal(const AssetError& e) {
    if (std::string_view(e.what()).substr(0, 10) != "fuzz.json:") __builtin_trap();
}

void CheckGameData(const JsonAsset& asset) {
    try {
        const GameData data = GameData::FromJson(asset);
        if (data.playerHealth < 1 || data.damage < 0 || data.recoveryHealth < 0 || data.initialTrapCount < 0)
            __builtin_trap();
    } catch (const AssetError& e) {
        CheckRefusal(e);
    }
}

// An integer the reader accepted is the integer the file holds, not a wrapped-around one.
bool HoldsTheFileInteger(const nlohmann::json& member, int32_t value) {
    if (member.is_number_unsigned()) return value >= 0 && member.get<uint64_t>() == static_cast<uint64_t>(value);
    return member.get<int64_t>() == value;
}

void CheckWaveTable(const JsonAsset& asset) {
    try {
        const WaveTable table = WaveTable::FromJson(asset);
        const auto& waves = table.WaveDatas();
        if (waves.empty() || table.MaxWaveIndex() < 0 || static_cast<std::size_t>(table.MaxWaveIndex()) > waves.size())
            __builtin_trap();
        for (std::size_t i = 0; i < waves.size(); ++i) {
            const nlohmann::json& entry = asset.Root().at("waveDatas").at(i);
            if (waves[i].slimeCount < 0 || waves[i].slimeCount > 100000) __builtin_trap();
            if (!HoldsTheFileInteger(entry.at("slimeCount"), waves[i].slimeCount)) __builtin_trap();
            if (entry.contains("waveIndex") && !HoldsTheFileInteger(entry.at("waveIndex"), waves[i].waveIndex)) __builtin_trap();
        }
        // Every wave inside the table takes its count from the table.
        for (int32_t index = 0; index < table.MaxWaveIndex(); ++index)
            if (table.NextWaveSlimeCount(index, -1) != waves[static_cast<std::size_t>(index)].slimeCount) __builtin_trap();
        table.NextWaveSlimeCount(table.MaxWaveIndex(), waves.back().slimeCount);
    } catch (const AssetError& e) {
        CheckRefusal(e);
    }
}

// An accepted points table earns something sane for every level, combo and chain.
void CheckPointsTable(const JsonAsset& asset) {
    try {
        const PointsTable table = PointsTable::FromJson(asset);
        if (table.merge.empty() || table.comboMax < 1 || table.chainMax < 1 || !(table.chainSeconds >= 0)) __builtin_trap();
        for (int32_t level = 0; level < 8; ++level)
            if (table.MergePoints(level, true) < 0) __builtin_trap();
        if (table.Combo(100) > table.comboMax || table.RepairPoints(100, true) < 0) __builtin_trap();
    } catch (const AssetError& e) {
        CheckRefusal(e);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const JsonAsset asset = JsonAsset::Parse(text, "fuzz.json");
        CheckGameData(asset);
        CheckWaveTable(asset);
        CheckPointsTable(asset);
    } catch (const AssetError& e) {
        CheckRefusal(e);
    }
    return 0;
}
