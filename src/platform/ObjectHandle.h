// The name of a scene object across frames: a slot index and the generation of the slot, so a
// handle kept past its object's destruction reads as absent (Engine::Resolve).
#pragma once

#include <cstdint>

struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectHandle&) const = default;
};
