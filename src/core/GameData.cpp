#include "core/GameData.h"

#include "platform/JsonAsset.h"

GameData GameData::FromJson(const JsonAsset& asset) {
    GameData data;
    asset.Object("");
    data.playerHealth = asset.Int("/playerHealth", 1, 1000000);
    data.recoveryHealth = asset.Has("/recoveryHealth") ? asset.Int("/recoveryHealth", 0, 1000000) : 0;
    data.damage = asset.Int("/damage", 0, 1000000);
    data.initialTrapCount = asset.Has("/initialTrapCount") ? asset.Int("/initialTrapCount", 0, 1000000) : 0;
    data.rescuesPerRun = asset.Has("/rescuesPerRun") ? asset.Int("/rescuesPerRun", 0, 1000) : data.rescuesPerRun;
    return data;
}
