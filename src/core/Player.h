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
    void RecoverHealth(int32_t value);
    void SlimeCountUpdate(int32_t value);
    void ScoreUpdate(int32_t value);

private:
    int32_t currentHealth = 0;
    int32_t maxHealth = 0;
    int32_t currentScore = 0;
    int32_t currentSlimeCount = 0;
    bool isHighScore = false;
};
