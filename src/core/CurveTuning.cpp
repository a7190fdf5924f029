/*
 * Works out how heals, slime counts, traps and speed change with the wave number, from values read
 * once by FromJson. The four calculations depend only on their arguments and these values, so the
 * same wave gives the same answer each time. Active decides whether the curve applies at all, and
 * its callers must expect null.
 */
#include "core/CurveTuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"

// With a classic heal of 30, healPerWave 5 and maxHeal 60, wave 1 gives 30, wave 4 gives 45, and
// wave 10 gives 60 instead of 75. The ceiling is never below the classic heal, so a small maxHeal
// cannot reduce it. The 64-bit product cannot overflow.
int32_t CurveTuning::HealAfter(int32_t ended, int32_t classicHeal) const {
    const int64_t grown = int64_t{classicHeal} + int64_t{healPerWave} * std::max(0, ended - 1);
    return static_cast<int32_t>(std::clamp<int64_t>(grown, 0, std::max(classicHeal, maxHeal)));
}

int32_t CurveTuning::GrownCount(int32_t count) const {
    const float grown = static_cast<float>(count) * slimeGrowth;  // single precision, truncated, as the classic rule
    // Must precede the cast, which is undefined for a float beyond the int32_t range. With a
    // growth of at least 1 it also keeps count + 1 below from overflowing.
    if (grown >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    // A growth that would not add a whole slime still adds one, so the waves keep growing.
    return std::max(static_cast<int32_t>(grown), slimeGrowth > 1 ? count + 1 : count);
}

int32_t CurveTuning::ExtraTraps(int32_t wave) const {
    if (extraTrapFromWave <= 0 || wave < extraTrapFromWave || maxExtraTraps <= 0) return 0;
    // From wave 10, with one more every 3 waves and at most 2: waves 10 to 12 get 1, wave 13 gets
    // 2, and wave 16 stays at 2. The inner max prevents a division by zero in values not read
    // through FromJson.
    return std::min(maxExtraTraps, 1 + (wave - extraTrapFromWave) / std::max(1, wavesPerExtraTrap));
}

float CurveTuning::SpeedFactor(int32_t wave) const {
    if (speedFromWave <= 0 || wave < speedFromWave) return 1;
    // The + 1 makes the first wave faster already: from wave 5 at 0.05 a wave, capped at 1.2, wave
    // 5 gives 1.05, wave 7 gives 1.15 and wave 9 gives 1.2.
    return std::min(maxSpeedFactor, 1 + speedPerWave * static_cast<float>(wave - speedFromWave + 1));
}

const CurveTuning* CurveTuning::Active() {
    if (!PlaySettings::Current.curve) return nullptr;
    const GameManager* manager = GameManager::Instance;
    // Points into the manager's game data, not to a copy, so it is valid only as long as that
    // record.
    return manager && manager->gameData ? &manager->gameData->curve : nullptr;
}

CurveTuning CurveTuning::FromJson(const JsonAsset& asset, const std::string& at) {
    CurveTuning curve;
    if (!asset.Has(at)) return curve;
    constexpr std::array<std::string_view, 10> known{
        "healPerWave",   "maxHeal",      "slimeGrowth",    "extraTrapFromWave", "wavesPerExtraTrap",
        "maxExtraTraps", "speedFromWave", "speedPerWave", "maxSpeedFactor",    "freeRescueWaves"};
    for (const auto& [name, value] : asset.Object(at).items())
        if (std::find(known.begin(), known.end(), name) == known.end())
            Log::Warning(asset.Name() + ": " + at + "/" + name + ": unknown member, ignored");
    // Both helpers leave the default in place when the member is absent.
    const auto integer = [&](const char* name, int32_t& value, int32_t min, int32_t max) {
        const std::string field = at + "/" + name;
        if (asset.Has(field)) value = asset.Int(field, min, max);
    };
    const auto number = [&](const char* name, float& value, float min, float max, const char* range) {
        const std::string field = at + "/" + name;
        if (!asset.Has(field)) return;
        value = asset.Float(field);
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(value >= min && value <= max)) asset.Fail(field, std::string("expected a number from ") + range);
    };
    integer("healPerWave", curve.healPerWave, 0, 1000000);
    integer("maxHeal", curve.maxHeal, 0, 1000000);
    number("slimeGrowth", curve.slimeGrowth, 1.0f, 10.0f, "1 to 10");
    integer("extraTrapFromWave", curve.extraTrapFromWave, 0, 1000000);
    integer("wavesPerExtraTrap", curve.wavesPerExtraTrap, 1, 1000000);
    integer("maxExtraTraps", curve.maxExtraTraps, 0, 22);
    integer("speedFromWave", curve.speedFromWave, 0, 1000000);
    number("speedPerWave", curve.speedPerWave, 0.0f, 10.0f, "0 to 10");
    number("maxSpeedFactor", curve.maxSpeedFactor, 1.0f, 10.0f, "1 to 10");
    integer("freeRescueWaves", curve.freeRescueWaves, -1, 1000000);
    return curve;
}
