// The engine's seeded random source: the same seed gives the same run on every machine.
#pragma once

#include <cstdint>
#include <random>

#include "platform/math/Math.h"

class Random {
public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }

    void Seed(uint64_t seed);
    uint64_t SeedValue() const { return seed; }
    // Numbers drawn from the generator since it was last seeded. With the seed it pins the
    // generator's state: the same seed and count mean the same numbers from here on.
    uint64_t Draws() const { return draws; }

    // An integer in [min, max): the upper bound is excluded. An empty range yields min.
    int32_t Range(int32_t min, int32_t max);
    // A float in [min, max]: both ends are included.
    float Range(float min, float max);
    // A float in [0, 1].
    float Value();
    // A point inside (or on) the unit circle, uniformly spread.
    Vec2 InsideUnitCircle();

private:
    uint32_t Next() {
        ++draws;
        return static_cast<uint32_t>(generator());
    }

    uint64_t seed = 0;
    uint64_t draws = 0;
    std::mt19937 generator;
};
