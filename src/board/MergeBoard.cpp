/*
 * Turns swipes, restarts and rescues into changes of the slots and of two lists that must agree
 * with them. A swipe goes from Move to MoveTile for each occupied slot, then to a slide or to
 * MergeTiles; if something changed, WaitForChanges unlocks the blocks and spawns one. Rescue ends
 * in the same wait and spawn. `blocks` holds what stands on the board, while completedBlocks is
 * filled later, by MergeBlock::Delay or LayBoard. Code that takes a block away has to update
 * `blocks` too, because the full-board tests compare its size with the number of slots.
 */
#include "board/MergeBoard.h"

#include <algorithm>

#include "board/BoardSound.h"
#include "board/MergeBlock.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "board/MergeSystem.h"
#include "core/CurveTuning.h"
#include "core/GameManager.h"
#include "lane/WaveController.h"
#include "core/ObjectPoolMaker.h"
#include "core/PlaySettings.h"
#include "effects/WorldEffect.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/ui/RectTransform.h"

void MergeBoard::Awake() {
    RegisterInstance(Instance);
    blocks.reserve(16);
    completedBlocks.reserve(16);
}

void MergeBoard::Start() {
    GameStartAction();
    if (GameManager* manager = RequireInstance(GameManager::Instance, "GameManager", "the board's subscriptions")) {
        Listen(manager->OnRestart, [this] { GameStartAction(); });
        Listen(manager->OnGameOver, [this] { BoardIsDirty(); });
    }
}

// nextElement is not reset, so with the preview on, the element already shown becomes the first
// block of the new run.
void MergeBoard::GameStartAction() {
    completedCount = 0;
    moves = 0;
    rescueCount = 0;
    freeRescueCount = 0;
    ClearBoard();
    Spawn();
    Spawn();
}

// Runs on game over; from then on RescueRefusal reports that the run is not playing, until
// ClearBoard sets the flag again.
void MergeBoard::BoardIsDirty() { boardCleared = false; }

// Blocks that are merging or flying off have already left `blocks`, so a reset does not touch
// them; they return to the pool when their tween ends.
void MergeBoard::ClearBoard() {
    if (boardInformer)
        for (MergeSlot* slot : boardInformer->slots)
            if (slot) slot->Clear();
    for (MergeBlock* block : blocks) block->Clear();
    blocks.clear();
    completedBlocks.clear();
    boardCleared = true;
}

void MergeBoard::Spawn() {
    if (!boardInformer || !blockPool || !blockPool->Pool()) return;
    // The slot is looked for first, so a full board returns before any block leaves the pool.
    MergeSlot* slot = boardInformer->GetRandomSlot();
    if (!slot) return;
    GameObject* object = blockPool->Pool()->Take();
    MergeBlock* block = object ? object->GetComponent<MergeBlock>() : nullptr;
    if (!block) {
        Log::Error("the block pool gave no block; nothing is spawned");
        return;
    }
    if (PlaySettings::Current.preview) {
        if (nextElement == BlockType::None) nextElement = DrawElement();
        // DrawElement gives None when the scene's elements cannot be used; Init then makes its own
        // attempt and places the block in any case.
        if (nextElement == BlockType::None) block->Init(*slot);
        else block->InitWith(*slot, nextElement);
        nextElement = DrawElement();
    } else {
        nextElement = BlockType::None;
        block->Init(*slot);
    }
    blocks.push_back(block);
}

void MergeBoard::PrepareNextElement() {
    if (!PlaySettings::Current.preview) nextElement = BlockType::None;
    else if (nextElement == BlockType::None) nextElement = DrawElement();
}

BlockType MergeBoard::DrawElement() {
    const GameManager* manager = GameManager::Instance;
    if (!manager || manager->blockCount <= 0 ||
        static_cast<std::size_t>(manager->blockCount) > manager->usingBlocks.size())
        return BlockType::None;
    // The index needs Range to leave out its upper bound: with blockCount 3 it must be 0, 1 or 2.
    const int32_t i = GetEngine().GetRandom().Range(0, manager->blockCount);
    return manager->usingBlocks[static_cast<std::size_t>(i)];
}

void MergeBoard::LayBoard(const std::array<std::optional<MergeType>, 16>& types) {
    // Only the blocks are replaced: the run's counters stay, and no random block is added.
    ClearBoard();
    if (!boardInformer || !blockPool || !blockPool->Pool()) return;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!types[i]) continue;
        // Index 6, for example, is column 6 % 4 = 2 and row 6 / 4 = 1.
        MergeSlot* slot = boardInformer->GetSlot(static_cast<int32_t>(i % 4), static_cast<int32_t>(i / 4));
        GameObject* object = slot ? blockPool->Pool()->Take() : nullptr;
        MergeBlock* block = object ? object->GetComponent<MergeBlock>() : nullptr;
        if (!block) continue;
        block->InitAs(*slot, *types[i]);
        blocks.push_back(block);
        if (block->Completed()) completedBlocks.push_back(block);
    }
}

// The scan must start at the side the blocks move towards, so that each finds the slots ahead
// already settled. For direction {1, 0}, a startX of 2 with incrementX -1 visits columns 2, 1, 0.
// An increment of 0 limits the scan to one column or row. `waiting` is not tested here, so holding
// swipes back is up to the caller.
void MergeBoard::Move(Vec2i direction, int32_t startX, int32_t incrementX, int32_t startY, int32_t incrementY) {
    if (startX < 0 || startX > 3 || !boardInformer) return;
    // Counts swipes that change nothing as well; those return below without a spawn or OnMoved.
    ++moves;
    bool moved = false;
    for (int32_t x = startX; x >= 0 && x <= 3; x += incrementX) {
        for (int32_t y = startY; y >= 0 && y <= 3; y += incrementY) {
            MergeSlot* slot = boardInformer->GetSlot(x, y);
            // MoveTile stands before the `||` so that it runs for every block; the other way
            // round, the first success would stop all later blocks from moving.
            if (slot && slot->Occupied() && slot->CurrentBlock()) moved = MoveTile(*slot->CurrentBlock(), direction) || moved;
            if (incrementY == 0) break;
        }
        if (incrementX == 0) break;
    }
    if (!moved) return;
    StartRoutine(WaitForChanges());
    OnMoved.Invoke();
}

// Walks ahead one slot at a time, remembering the last empty one, until the edge or a block. From
// x = 0 with 1 and 2 empty and a block at 3, an equal block is merged into directly, while a
// different one leaves the mover at 2.
bool MergeBoard::MoveTile(MergeBlock& block, Vec2i direction) {
    if (!block.CurrentSlot()) return false;
    MergeSlot* next = boardInformer->GetAdjacentSlot(*block.CurrentSlot(), direction);
    MergeSlot* target = nullptr;
    while (next) {
        if (next->IsEmpty()) {
            target = next;
            next = boardInformer->GetAdjacentSlot(*next, direction);
            continue;
        }
        MergeBlock* other = next->CurrentBlock();
        if (other && CanMerge(block, *other)) {
            MergeTiles(block, *other);
            return true;
        }
        break;
    }
    if (!target) return false;
    block.MoveTo(*target);
    return true;
}

// Only the lock of `b`, the block being merged into, counts. Completed blocks never merge, not
// even with each other.
bool MergeBoard::CanMerge(const MergeBlock& a, const MergeBlock& b) const {
    if (a.Completed() || b.Completed() || b.locked) return false;
    return a.MergeType() == b.MergeType();
}

void MergeBoard::MergeTiles(MergeBlock& a, MergeBlock& b) {
    const MergeSystem* system = RequireInstance(MergeSystem::Instance, "MergeSystem", "the merge");
    const auto next = system && system->mergeTable ? system->mergeTable->GetNextType(a.BlockType(), a.MergeType())
                                                   : std::nullopt;
    if (!next) return;  // the table has no next type: the blocks stay as they are (logged)
    // `a` leaves the list now, though its picture is still sliding, so the board's size is right
    // at once. Move walks slots rather than `blocks`, so its loop is not disturbed.
    std::erase(blocks, &a);
    a.Merge(*b.CurrentSlot());
    // `b` stays in its slot and keeps its place in the list; only its type rises.
    b.SetType(next->first);
    BoardSound::PlayMerge(next->first, next->second);
    // Filled in before OnMerged, because listeners read it through LastMerge.
    if (const MergeSlot* slot = b.CurrentSlot()) lastMerge = {slot->coordinates, next->first, next->second};
    OnMerged.Invoke();
    if (next->second) {
        b.CompleteMerge();
        // Raised before OnCompleted, so listeners already see the new total.
        ++completedCount;
        OnCompleted.Invoke();
    }
}

// The locks are lifted before the spawn, which is skipped when every slot is taken. After a rescue
// the longer wait delays the new block in the same way.
Routine MergeBoard::WaitForChanges(float seconds) {
    waiting = true;
    co_await WaitSeconds{seconds};
    waiting = false;
    for (MergeBlock* block : blocks) block->locked = false;
    if (boardInformer && static_cast<int32_t>(blocks.size()) != boardInformer->Size()) Spawn();
}

void MergeBoard::Forget(MergeBlock& block) {
    std::erase(blocks, &block);
    std::erase(completedBlocks, &block);
}

void MergeBoard::UseBlockForFixing(MergeBlock* block, Vec3i pos) {
    if (!block) {
        Log::Info("Block is Null");
        return;
    }
    // Off both lists before the flight, so the block cannot be chosen for a second trap and no
    // longer counts as standing on the board.
    Forget(*block);
    block->PlayFixAnimation(pos);
}

void MergeBoard::ClearBlock(MergeBlock* block) {
    if (!block) {
        Log::Info("Block is Null");
        return;
    }
    Forget(*block);
    block->Clear();
}

// Gives the wait and the spawn of a move without counting a swipe or raising OnMoved.
void MergeBoard::Changed() { StartRoutine(WaitForChanges()); }

// True when the board is full and no neighbours can merge. Completed blocks fill slots but match
// nothing, so a board holding one can pass this test although a repair would soon free its slot;
// RescueRefusal checks for that separately.
bool MergeBoard::CheckForGameOver() const {
    if (!boardInformer || static_cast<int32_t>(blocks.size()) != boardInformer->Size()) return false;
    constexpr Vec2i NEIGHBOURS[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (const MergeBlock* block : blocks) {
        if (!block->CurrentSlot()) continue;
        for (Vec2i direction : NEIGHBOURS) {
            const MergeSlot* neighbour = boardInformer->GetAdjacentSlot(*block->CurrentSlot(), direction);
            if (neighbour && neighbour->CurrentBlock() && CanMerge(*block, *neighbour->CurrentBlock())) return false;
        }
    }
    return true;
}

bool MergeBoard::HoldsCompletedBlock() const {
    return std::any_of(blocks.begin(), blocks.end(), [](const MergeBlock* block) { return block->Completed(); });
}

// The order matters: SPENT comes last, so RescueSpent is true only when every other condition for
// a rescue holds.
const char* MergeBoard::RescueRefusal() const {
    if (!PlaySettings::Current.rescue) return "the rescue is off (turn it on with 'rescue on')";
    const GameManager* manager = GameManager::Instance;
    if (!manager || manager->GameState() != GameState::Playing || !boardCleared) return "the run is not playing";
    // Tested before the frozen check because merged blocks are still locked during the wait, and
    // locks can hide a possible merge from CanMerge.
    if (waiting) return "the board is still settling after a move";
    if (!CheckForGameOver()) return "the board is not frozen: a swipe can still change it";
    if (HoldsCompletedBlock()) return "a completed block on the board will fly to a trap and free its slot";
    if (RescuesLeft() <= 0 && !RescueIsFree()) return SPENT;
    return nullptr;
}

int32_t MergeBoard::RescuesLeft() const {
    const GameManager* manager = GameManager::Instance;
    const int32_t perRun = manager && manager->gameData ? manager->gameData->rescuesPerRun : GameData{}.rescuesPerRun;
    // Free shakes raise both counters and so cancel out: with 3 per run, 4 used and 2 of them
    // free, 3 - (4 - 2) = 1 is left.
    return std::max(0, perRun - (rescueCount - freeRescueCount));
}

// The first waves forgive a board that freezes: there a shake uses none of the run's, so a
// new player who jams the board early still meets the lane's own end.
bool MergeBoard::RescueIsFree() const {
    const GameManager* manager = GameManager::Instance;
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    if (!manager || !manager->gameData || !waves) return false;
    const CurveTuning* curve = CurveTuning::Active();
    // A tuning value of 0 or more replaces the game data's, so 0 switches free shakes off, while a
    // negative value falls back to the game data.
    const int32_t freeWaves = curve && curve->freeRescueWaves >= 0 ? curve->freeRescueWaves : manager->gameData->freeRescueWaves;
    // The limit itself is not free: with freeWaves 3, wave 2 is free and wave 3 is not.
    return waves->Wave() < freeWaves;
}

int32_t MergeBoard::Rescue() {
    if (!RescueOffered()) return 0;
    // The lowest level on the board: the tens digit of the type code. A frozen board holds no
    // completed block, so every block has a level from 1 to 4.
    int32_t lowest = 99;
    // Dividing by 10 drops the element digit: 21 and 23 are both level 2, so blocks of different
    // elements fall together.
    for (const MergeBlock* block : blocks) lowest = std::min(lowest, static_cast<int32_t>(block->MergeType()) / 10);
    // Picked first, cleared after: clearing takes a block out of `blocks`.
    std::array<MergeBlock*, 16> shaken{};
    std::size_t count = 0;
    for (MergeBlock* block : blocks)
        if (static_cast<int32_t>(block->MergeType()) / 10 == lowest && count < shaken.size()) shaken[count++] = block;
    WorldEffect* effects = WorldEffect::Instance;
    for (std::size_t i = 0; i < count; ++i) {
        MergeBlock* block = shaken[i];
        if (effects)
            if (const auto* rect = block->GetGameObject().GetComponent<RectTransform>())
                effects->Play(WorldEffectKind::Merge, effects->WorldPosOf(*rect));
        // Comes after the effect, which needs the block's position while it still stands on the
        // board.
        ClearBlock(block);
    }
    // RescuesLeft subtracts this counter from rescueCount, so a free shake must raise both or it
    // would be charged to the run.
    if (RescueIsFree()) ++freeRescueCount;
    ++rescueCount;
    StartRoutine(WaitForChanges(RESCUE_WAIT));
    // BoardRescue::Use takes 0 as a refusal, and plays the sound and the shake only for a larger
    // count.
    return static_cast<int32_t>(count);
}
