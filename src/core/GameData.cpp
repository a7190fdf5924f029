/*
 * Builds the tuning record from JSON, warning about unknown members before it reads the known
 * ones. Player health and damage are read without a presence check, so the asset must hold them;
 * the other members may be left out. The nested curve is handed to CurveTuning, which checks its
 * own member names.
 */
#include "core/GameData.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/JsonAsset.h"
#include "platform/Log.h"

GameData GameData::FromJson(const JsonAsset& asset) {
    GameData data;
    // A member the game does not read is most likely a misspelt one ("damge"): say so once,
    // and play on with the members it knows.
    constexpr std::array<std::string_view, 8> known{"playerHealth",     "recoveryHealth", "damage",
                                                    "initialTrapCount", "rescuesPerRun",  "freeRescueWaves",
                                                    "matchedRepairHeal", "curve"};
    // A new member must be added to the list above as well as read below, or it is reported as
    // ignored although it takes effect.
    for (const auto& [name, value] : asset.Object("").items())
        if (std::find(known.begin(), known.end(), name) == known.end())
            Log::Warning(asset.Name() + ": /" + name + ": unknown member, ignored (expected playerHealth, "
                         "recoveryHealth, damage, initialTrapCount, rescuesPerRun, freeRescueWaves, "
                         "matchedRepairHeal or curve)");
    data.playerHealth = asset.Int("/playerHealth", 1, 1000000);
    // When absent this becomes 0, not the 30 the struct starts with; the rescue and repair members
    // below keep their struct defaults instead.
    data.recoveryHealth = asset.Has("/recoveryHealth") ? asset.Int("/recoveryHealth", 0, 1000000) : 0;
    data.damage = asset.Int("/damage", 0, 1000000);
    data.initialTrapCount = asset.Has("/initialTrapCount") ? asset.Int("/initialTrapCount", 0, 1000000) : 0;
    data.rescuesPerRun = asset.Has("/rescuesPerRun") ? asset.Int("/rescuesPerRun", 0, 1000) : data.rescuesPerRun;
    data.freeRescueWaves =
        asset.Has("/freeRescueWaves") ? asset.Int("/freeRescueWaves", 0, 1000000) : data.freeRescueWaves;
    data.matchedRepairHeal =
        asset.Has("/matchedRepairHeal") ? asset.Int("/matchedRepairHeal", 0, 1000000) : data.matchedRepairHeal;
    data.curve = CurveTuning::FromJson(asset, "/curve");
    return data;
}
