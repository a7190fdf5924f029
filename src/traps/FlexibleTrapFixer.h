// Spends completed merge blocks on traps without any input from the player: each frame in
// play, while the board is live, the oldest completed block flies to the first trap in
// laying order; the trap leaves the registry at once and its block fades away half a second
// later. The repair that leaves no trap skips the wave (its slimes count as saved).
#pragma once

#include <vector>

#include "board/BlockType.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/math/Math.h"

class MergeBoard;
class TrapBlock;
class TrapSpawner;

class FlexibleTrapFixer : public Component {
public:
    static constexpr float MIN_LIMIT = 0.05f;
    // The wait between a block's flight starting and its trap fading.
    static constexpr float FIX_DELAY = 0.5f;
    const Vec3i INVALID_POS{-999, -999, -999};

    TrapSpawner* trapSpawner = nullptr;
    MergeBoard* mergeBoard = nullptr;
    std::vector<BlockType> blockTypes;

    // A completed block took off to repair a trap.
    Event OnRepair;

    FlexibleTrapFixer() = default;
    FlexibleTrapFixer(MergeBoard* board, std::vector<BlockType> types) : mergeBoard(board), blockTypes(std::move(types)) {}

    void Update() override;

    bool CanFix() const;
    void Fix(Vec3i pos);
    // The trap nearest to a slime on the lane (the first within MIN_LIMIT of one wins), measured
    // from the trap's cell centre; INVALID_POS without traps or slimes. Not used in play.
    Vec3i FindClosestTile(BlockType blockType) const;

    // Repairs started and not yet faded (for the state dump and tests).
    int RepairsRunning() const { return repairsRunning; }

private:
    Routine WaitForChanges(Vec3i pos, TrapBlock* block);

    int repairsRunning = 0;
};
