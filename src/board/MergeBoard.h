// Runs the merge board: sets it up at the start of every run, carries out a swipe (every
// block slides as far as it can and merges into an equal neighbour), spawns one block after
// every move that changed something, and keeps the completed blocks that repair traps.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BlockType.h"

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"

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
    bool waiting = false;                      // for 0.1 s after a move that changed the board
    bool boardCleared = false;                 // from a board reset until game over
    int32_t completedCount = 0;                // blocks completed by merges in this run
    int32_t moves = 0;                         // swipes carried out on the board in this run

    // What a swipe did, for the lesson and anyone else who listens: a move that changed the
    // board (raised after its merges), each merge, each merge that completed a block.
    Event OnMoved;
    Event OnMerged;
    Event OnCompleted;

    // How long swipes are ignored after a move that changed the board.
    static constexpr float WAIT_TIME = 0.1f;

    void Awake() override;
    void Start() override;

    void ClearBoard();
    void Spawn();
    void Move(Vec2i direction, int32_t startX, int32_t incrementX, int32_t startY, int32_t incrementY);
    void UseBlockForFixing(MergeBlock* block, Vec3i pos);
    bool CheckForGameOver() const;
    void ClearBlock(MergeBlock* block);
    void Changed();
    // Clears the board and lays blocks of the given types, row by row from the top row, each
    // from the left (nullopt: a free slot); Clear blocks join completedBlocks in that order.
    void LayBoard(const std::array<std::optional<MergeType>, 16>& types);

    MergeBoardInformer* BoardInformer() const { return boardInformer; }

private:
    void GameStartAction();
    void BoardIsDirty();
    bool MoveTile(MergeBlock& block, Vec2i direction);
    bool CanMerge(const MergeBlock& a, const MergeBlock& b) const;
    void MergeTiles(MergeBlock& a, MergeBlock& b);
    void Forget(MergeBlock& block);
    Routine WaitForChanges();

    MergeBoardInformer* boardInformer = nullptr;
    ObjectPoolMaker* blockPool = nullptr;
};
