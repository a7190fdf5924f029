// The registry of live traps on the lane, by cell, in laying order.
#pragma once

#include <cstddef>

#include "platform/Component.h"
#include "platform/Math.h"

class TrapTileHub : public Component {
public:
    static inline thread_local TrapTileHub* Instance = nullptr;

    void Awake() override { RegisterInstance(Instance); }

    // Removes every trap tile.
    void ClearTrapTile() { trapCount = 0; }
    std::size_t TrapCount() const { return trapCount; }
    // The world position of a trap cell's origin (its bottom-left corner); cells are 4 × 4
    // world units with the cell (0, 0) at the world origin until the lane map is laid out.
    Vec3 GetWorldPos(Vec3i cellPos) const {
        return {static_cast<float>(cellPos.x) * 4.0f, static_cast<float>(cellPos.y) * 4.0f, 0.0f};
    }

private:
    std::size_t trapCount = 0;
};
