// The difficulty curve's tuning values (the "curve" member of assets/game/GameData.json), read
// while the play setting `curve` is on: a heal between waves that grows with the wave for the
// player who loses slimes, a gentler growth of the slime count, and, for the player who skips
// waves, more traps per pattern and faster slimes as the waves go on. Without the member every
// value leaves the classic lane as it is.
#pragma once

#include <cstdint>
#include <string>

class JsonAsset;

struct CurveTuning {
    int32_t healPerWave = 0;       // added to the heal after each wave, times the wave that ended less 1
    int32_t maxHeal = 30;          // the most one heal between waves gives
    float slimeGrowth = 1.1f;      // each wave past the wave table has this many times the slimes before
    int32_t extraTrapFromWave = 0; // from this wave on (0: never) a pattern gets extra traps ...
    int32_t wavesPerExtraTrap = 1; // ... one more every this many waves ...
    int32_t maxExtraTraps = 0;     // ... up to this many
    int32_t speedFromWave = 0;     // from this wave on (0: never) the slimes walk faster ...
    float speedPerWave = 0;        // ... by this share of their speed more each wave ...
    float maxSpeedFactor = 1;      // ... up to this many times their speed
    int32_t freeRescueWaves = -1;  // in waves before this one a shake is free; -1: GameData's own

    // The heal after wave `ended` (the classic heal is WaveController::WAVE_HEAL).
    int32_t HealAfter(int32_t ended, int32_t classicHeal) const;
    // The slime count of the wave after one past the wave table that had `count` slimes.
    int32_t GrownCount(int32_t count) const;
    // The traps a pattern of wave `wave` gets besides its own.
    int32_t ExtraTraps(int32_t wave) const;
    // The factor on the speed of a slime of wave `wave`.
    float SpeedFactor(int32_t wave) const;

    // The curve's values when the play setting is on and a game runs on this thread; null
    // otherwise (the classic lane).
    static const CurveTuning* Active();

    // Reads the object at `at` (e.g. "/curve"); every member may be left out. Throws
    // AssetError naming the file and the field.
    static CurveTuning FromJson(const JsonAsset& asset, const std::string& at);
};
