/*
 * Keeps a run's health, score and saved count within their ranges and raises an event after each
 * change. Trap hits are first cut to what the health floor allows, then take the same path as
 * other health loss, which ends the run at 0.
 */
#include "core/Player.h"

#include <limits>

#include "core/GameManager.h"
#include "platform/Registry.h"
#include "save/DataManager.h"

namespace {
// Sums that would overflow stop at the integer's ends instead of wrapping.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
}  // namespace

void Player::Awake() { RegisterInstance(Instance); }

// Raises no event and leaves the health floor as it was.
void Player::Init(int32_t value) {
    maxHealth = value;
    currentHealth = value;
    currentScore = 0;
    currentSlimeCount = 0;
    isHighScore = false;
}

void Player::DecreaseHealth(int32_t value) {
    currentHealth = SaturatingAdd(currentHealth, -value);
    if (currentHealth <= 0) {
        // Clamped first, so GameOver and the listeners called after it read 0, not a negative
        // health.
        currentHealth = 0;
        if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the game over"))
            manager->GameOver();
    }
    OnHealthDecreased.Invoke();
}

void Player::TakeTrapDamage(int32_t value) {
    if (healthFloor > 0 && value > 0) {
        // With health 5, floor 3 and a hit of 4, room is 2 and health ends at 3. Without room
        // nothing changes and no event is raised.
        const int32_t room = currentHealth > healthFloor ? currentHealth - healthFloor : 0;
        if (room == 0) return;
        if (value > room) value = room;
    }
    DecreaseHealth(value);
}

void Player::RecoverHealth(int32_t value) {
    const int32_t sum = SaturatingAdd(currentHealth, value);
    currentHealth = sum < maxHealth ? sum : maxHealth;
    OnHealthRecovered.Invoke();
}

void Player::SlimeCountUpdate(int32_t value) {
    currentSlimeCount = SaturatingAdd(currentSlimeCount, value);
    if (auto* data = RequireInstance(DataManager::Instance, "DataManger", "the best-count check")) {
        // Equalling the stored best is not enough; once set, the flag stays until Init.
        if (currentSlimeCount > data->SaveData().highSlimeSaveCount) {
            data->KeepNewBest(currentSlimeCount);  // on disk now or within seconds: a kill keeps it
            isHighScore = true;
        }
    }
    OnSlimeCountUpdate.Invoke();
}

void Player::ScoreUpdate(int32_t value) {
    currentScore = SaturatingAdd(currentScore, value);
    OnScoreUpdate.Invoke();
}
