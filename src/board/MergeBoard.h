// Runs the merge board: sets it up at the start of every run, carries out a swipe (every
// block slides as far as it can and merges into an equal neighbour), spawns one block after
// every move that changed something, and keeps the completed blocks that repair traps.
// With the rescue setting on, a frozen board can be shaken: its lowest blocks fall off.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BlockType.h"

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/math/Math.h"

class MergeBlock;
class MergeBoardInformer;
class ObjectPoolMaker;

class MergeBoard : public Component {
public:
    static inline thread_local MergeBoard* Instance = nullptr;

    MergeBoard() = default;
    MergeBoard(MergeBoardInformer* boardInformer, ObjectPoolMaker* blockPool)
        : boardInformer(boardInformer), blockPool(blockPool) {}

    std::vector<MergeBlock*> blocks;           // on the board, in spawn order
    std::vector<MergeBlock*> completedBlocks;  // ready to repair traps, oldest first
    bool waiting = false;                      // for 0.1 s after a move that changed the board, 0.4 s after a rescue
    bool boardCleared = false;                 // from a board reset until game over
    int32_t completedCount = 0;                // blocks completed by merges in this run
    int32_t moves = 0;                         // swipes carried out on the board in this run

    // What a swipe did, for the lesson and anyone else who listens: a move that changed the
    // board (raised after its merges), each merge, each merge that completed a block.
    Event OnMoved;
    Event OnMerged;
    Event OnCompleted;
    // The merge OnMerged was raised for: the slot the made block stands in, its type and
    // whether it completed it.
    struct Merge {
        Vec2i slot{0, 0};
        MergeType made = MergeType::Clear;
        bool completed = false;
    };
    const Merge& LastMerge() const { return lastMerge; }
    int32_t rescueCount = 0;                   // rescues used in this run
    int32_t freeRescueCount = 0;               // of them, those used in the free first waves

    // How long swipes are ignored after a move that changed the board.
    static constexpr float WAIT_TIME = 0.1f;
    // How long swipes are ignored after a rescue: the board's shake plays out first, then the
    // new block comes.
    static constexpr float RESCUE_WAIT = 0.4f;

    void Awake() override;
    void Start() override;

    void ClearBoard();
    // Puts one block on a random free slot. With the preview setting on its element is the one
    // drawn at the spawn before (NextElement), and the next one is drawn at once.
    void Spawn();
    // The element the next spawned block will have (preview setting), None when none is drawn.
    BlockType NextElement() const { return nextElement; }
    // Draws the next element now if the preview is on and none is drawn yet (the setting was
    // just turned on); forgets it when the preview is off.
    void PrepareNextElement();
    void Move(Vec2i direction, int32_t startX, int32_t incrementX, int32_t startY, int32_t incrementY);
    void UseBlockForFixing(MergeBlock* block, Vec3i pos);
    bool CheckForGameOver() const;
    // A block on the board is completed (or completing): the trap fixer will spend it.
    bool HoldsCompletedBlock() const;
    // Why the rescue cannot be used now, or nullptr when it is offered: the setting is on,
    // the run is playing, the board is not waiting, it is frozen, no completed block on it
    // will be spent (which would thaw it by the classic rules) and a shake is left.
    const char* RescueRefusal() const;
    bool RescueOffered() const { return RescueRefusal() == nullptr; }
    // The board is frozen for good: everything the rescue asks for holds but no shake is left.
    bool RescueSpent() const { return RescueRefusal() == SPENT; }
    // Shakes left in this run (the game data's rescuesPerRun less those used outside the free
    // first waves).
    int32_t RescuesLeft() const;
    // A shake now uses none of the run's: the wave is one of the first freeRescueWaves - 1.
    bool RescueIsFree() const;
    // Uses the rescue if it is offered: every block of the lowest level on the board (level 1
    // when there is one) leaves it, then the board waits RESCUE_WAIT and spawns as after a
    // move. Returns the number of blocks shaken off (0 when the rescue is not offered).
    int32_t Rescue();
    void ClearBlock(MergeBlock* block);
    void Changed();
    // Clears the board and lays blocks of the given types, row by row from the top row, each
    // from the left (nullopt: a free slot); Clear blocks join completedBlocks in that order.
    void LayBoard(const std::array<std::optional<MergeType>, 16>& types);

    MergeBoardInformer* BoardInformer() const { return boardInformer; }

private:
    // One object for every translation unit (an inline array), so RescueSpent can compare the
    // refusal by its address.
    static constexpr char SPENT[] = "no shake is left in this run";

    void GameStartAction();
    void BoardIsDirty();
    bool MoveTile(MergeBlock& block, Vec2i direction);
    bool CanMerge(const MergeBlock& a, const MergeBlock& b) const;
    void MergeTiles(MergeBlock& a, MergeBlock& b);
    void Forget(MergeBlock& block);
    Routine WaitForChanges(float seconds = WAIT_TIME);
    // An element of the scene's, drawn from the engine's random source as a new block draws it.
    BlockType DrawElement();

    MergeBoardInformer* boardInformer = nullptr;
    ObjectPoolMaker* blockPool = nullptr;
    BlockType nextElement = BlockType::None;
    Merge lastMerge;
};
