// The registry of live traps on the lane, by cell, in laying order.
#pragma once

#include <cstddef>

#include "platform/Component.h"

class TrapTileHub : public Component {
public:
    static inline thread_local TrapTileHub* Instance = nullptr;

    void Awake() override { RegisterInstance(Instance); }

    // Removes every trap tile.
    void ClearTrapTile() { trapCount = 0; }
    std::size_t TrapCount() const { return trapCount; }

private:
    std::size_t trapCount = 0;
};
