// The game scene's tuning record: health, damage per slime lost, the frozen board's shakes
// per run, the matched repair's heal, the difficulty curve's values, and two numbers that no
// behaviour reads but that designers keep in the record.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/CurveTuning.h"

class JsonAsset;

struct GameData {
    int32_t playerHealth = 100;    // health at the start of every run, also the maximum
    int32_t recoveryHealth = 30;   // not read: the heal between waves is a fixed 30
    int32_t damage = 10;           // health lost for every slime that dies on a trap
    int32_t initialTrapCount = 0;  // not read
    int32_t rescuesPerRun = 3;     // shakes a frozen board gets in one run (with the rescue setting on)
    int32_t freeRescueWaves = 0;   // in waves before this one a shake is free: it uses none of them
    int32_t matchedRepairHeal = 10;  // health a block gives back when it mends a trap of its own element (matched-repair setting)
    CurveTuning curve;             // read while the play setting `curve` is on

    // Reads the record; throws AssetError naming the file and the field.
    static GameData FromJson(const JsonAsset& asset);
};
