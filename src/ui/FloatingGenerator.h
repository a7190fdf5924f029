// Makes the flying coin pictures and the money texts: a coin flies from a world point to the
// money counter in a random time and is destroyed there; a money text rises where it is made.
// These copies are the only objects the game makes and destroys during play.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class RectTransform;
struct Prefab;

class FloatingGenerator : public Component {
public:
    struct Fields {
        const Prefab* CoinTextPrefab = nullptr;
        const Prefab* CoinPrefab = nullptr;
        RectTransform* targetMoney = nullptr;
        float minAnimDuration = 0.4f;
        float maxAnimDuration = 0.8f;
    };
    FloatingGenerator() = default;
    explicit FloatingGenerator(Fields fields)
        : CoinTextPrefab(fields.CoinTextPrefab), CoinPrefab(fields.CoinPrefab), targetMoney(fields.targetMoney),
          minAnimDuration(fields.minAnimDuration), maxAnimDuration(fields.maxAnimDuration) {}

    void Awake() override;

    void Generate(Vec3 worldPos, int32_t amount);
    void GenerateMoneyText(Vec3 worldPos, double amount);

private:
    const Prefab* CoinTextPrefab = nullptr;
    const Prefab* CoinPrefab = nullptr;
    RectTransform* targetMoney = nullptr;
    float minAnimDuration = 0.4f;
    float maxAnimDuration = 0.8f;
    Vec2 targetMoneyPosition;
    Vec2 screenPos;
};
