// Lays a wave's random pattern of elemental traps on the lane. The patterns and the lane's
// tile map come with the lane; until then a call only counts the patterns asked for.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class TrapSpawner : public Component {
public:
    void SpawnTrapByPattern() { ++patternsLaid; }
    int32_t PatternsLaid() const { return patternsLaid; }

private:
    int32_t patternsLaid = 0;
};
