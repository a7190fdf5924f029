// Releases a wave's slimes onto the lane and keeps the list of those still on it.
// The walking slimes themselves come with the lane; until then a wave's slimes are counted
// as requested and none reaches the lane.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Component.h"

class SlimeSpawner : public Component {
public:
    static inline thread_local SlimeSpawner* Instance = nullptr;

    void Awake() override { RegisterInstance(Instance); }

    // Starts releasing `count` slimes for the wave.
    void SpawnSlime(int32_t count) { requestedSlimes = count; }
    // Every slime on the lane goes back to its pool.
    void ClearSlimes() { slimesOnLane = 0; }

    std::size_t SlimesOnLane() const { return slimesOnLane; }
    int32_t RequestedSlimes() const { return requestedSlimes; }

private:
    int32_t requestedSlimes = 0;
    std::size_t slimesOnLane = 0;
};
