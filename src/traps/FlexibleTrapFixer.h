// Spends completed merge blocks on traps without any input from the player: each frame in
// play, while the board is live, the oldest completed block flies to the first trap in
// laying order; the trap leaves the registry at once and its block fades away half a second
// later. The repair that leaves no trap skips the wave (its slimes count as saved).
// With the aim setting on, the player may pick the traps: aimed traps are served first, in the
// order they were aimed. With the matched-repair setting on, a block that mends a trap of its
// own element heals the player (the game data's matchedRepairHeal).
#pragma once

#include <cstdint>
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

    // What the last repair was: where, which trap, which block. Filled before OnRepair is
    // raised, so a listener reads the repair it hears about.
    struct RepairInfo {
        Vec3 where{};                        // the trap cell's centre in the world
        Vec3i cell{};                        // the trap's cell on the trap grid
        BlockType trap = BlockType::None;    // the trap's element
        BlockType block = BlockType::None;   // the completed block's element (None: it has none, or matched repairs are off)
        bool matched = false;                // the matched-repair setting is on and the elements are equal
        bool aimed = false;                  // the trap was aimed at by the player
        int32_t heal = 0;                    // health the repair gave back
    };

    // A completed block took off to repair a trap.
    Event OnRepair;

    FlexibleTrapFixer() = default;
    FlexibleTrapFixer(MergeBoard* board, std::vector<BlockType> types) : mergeBoard(board), blockTypes(std::move(types)) {}

    void Awake() override;
    void Update() override;

    bool CanFix() const;
    void Fix(Vec3i pos);
    // The trap nearest to a slime on the lane (the first within MIN_LIMIT of one wins), measured
    // from the trap's cell centre; INVALID_POS without traps or slimes. Not used in play.
    Vec3i FindClosestTile(BlockType blockType) const;

    // Repairs started and not yet faded (for the state dump and tests).
    int RepairsRunning() const { return repairsRunning; }

    const RepairInfo& LastRepair() const { return lastRepair; }
    // Repairs made in this scene (0 until the first), and of them the matched ones.
    int32_t Repairs() const { return repairs; }
    int32_t MatchedRepairs() const { return matchedRepairs; }

    // Aims the next completed block not yet aimed at the live trap in `cell`, or takes that
    // trap's aim back when it has one. Refused (false) while the aim setting is off, outside
    // play or while no wave runs, and for a cell without a live trap. Returns true when the
    // aims changed.
    bool ToggleAim(Vec3i cell);
    // The aimed traps' cells in the order they will be served (only live traps of this wave).
    const std::vector<Vec3i>& Aims() const { return aimedCells; }
    bool IsAimed(Vec3i cell) const;
    // Grows at every change of the aims (an aim made, taken back, served or dropped).
    uint32_t AimRevision() const { return aimRevision; }
    void ClearAims();
    // The live trap in a cell, or nullptr.
    TrapBlock* LiveTrapAt(Vec3i cell) const;

private:
    struct Aim {
        Vec3i cell;
        TrapBlock* trap;
    };

    Routine WaitForChanges(Vec3i pos, TrapBlock* block);
    // Drops the aims of traps that are gone, and every aim once the wave or the run changed.
    void PruneAims();
    // After a change of `aims`: their cells for the dump and the markers, and a new revision.
    void AimsChanged();
    // The trap the next block goes to: the first live aim, else the first trap laid.
    Vec3i NextTarget() const;

    int repairsRunning = 0;
    int32_t repairs = 0;
    int32_t matchedRepairs = 0;
    RepairInfo lastRepair;
    std::vector<Aim> aims;          // in tap order
    std::vector<Vec3i> aimedCells;  // their cells, for the dump and the markers
    uint32_t aimRevision = 0;
    int32_t aimWave = -1;
    uint32_t aimRun = 0;
};
