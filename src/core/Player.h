// The numbers of the current run: health and its maximum, the score, the saved slimes and
// whether this run has beaten the best saved count kept on the device. Every change raises
// an event afterwards; health reaching 0 ends the run.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"

class Player : public Component {
public:
    static inline thread_local Player* Instance = nullptr;

    Event OnHealthDecreased;
    Event OnHealthRecovered;
    Event OnScoreUpdate;
    Event OnSlimeCountUpdate;

    int32_t Health() const { return currentHealth; }
    int32_t MaxHealth() const { return maxHealth; }
    int32_t Score() const { return currentScore; }
    int32_t SlimeCount() const { return currentSlimeCount; }
    bool IsHighScore() const { return isHighScore; }

    void Awake() override;

    void Init(int32_t maxHealth);
    void DecreaseHealth(int32_t value);
    // The cost of a slime on a trap: as DecreaseHealth, but never below the health floor
    // (a hit that would go under it takes health to the floor; at the floor it costs nothing).
    void TakeTrapDamage(int32_t value);
    // The least health a slime on a trap can leave (0: none). The first-run lesson holds one
    // under the first wave while it shows, so that a new player's first wave costs little.
    void SetHealthFloor(int32_t value) { healthFloor = value; }
    int32_t HealthFloor() const { return healthFloor; }
    void RecoverHealth(int32_t value);
    void SlimeCountUpdate(int32_t value);
    void ScoreUpdate(int32_t value);

private:
    int32_t currentHealth = 0;
    int32_t maxHealth = 0;
    int32_t currentScore = 0;
    int32_t currentSlimeCount = 0;
    bool isHighScore = false;
    int32_t healthFloor = 0;
};
