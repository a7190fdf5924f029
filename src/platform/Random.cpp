#include "platform/Random.h"

#include <algorithm>
#include <cmath>

void Random::Seed(uint64_t value) {
    seed = value;
    draws = 0;
    // Mix both halves so seeds that differ only in the high bits still differ.
    std::seed_seq sequence{static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
    generator.seed(sequence);
}

int32_t Random::Range(int32_t min, int32_t max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely and the result independent of the
    // standard library's distributions, which differ between implementations.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw = Next();
    while (draw >= limit) draw = Next();
    return static_cast<int32_t>(min + static_cast<int64_t>(draw % span));
}

float Random::Value() {
    // 24 bits give every float step of [0, 1] including both ends.
    const uint32_t bits = Next() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    const float value = min + (max - min) * Value();
    // Rounding can carry the top draw one step past `max`; both ends stay closed.
    return min <= max ? std::clamp(value, min, max) : std::clamp(value, max, min);
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}
