/*
 * Drives the automatic repair from Update: CanFix tests for work, Fix pairs the first completed
 * block with a trap, and the WaitForChanges routine finishes the job after the delay. The hub's
 * registry is the shared state: a trap leaves it in Fix, while its block stays until the routine
 * calls DestroySelf.
 */
#include "traps/FlexibleTrapFixer.h"

#include <algorithm>
#include <cmath>

#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "effects/WorldEffect.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/tilemap/Tilemap.h"
#include "sound/GameSound.h"
#include "traps/TrapBlock.h"
#include "traps/TrapTileHub.h"

void FlexibleTrapFixer::Update() {
    const GameManager* manager = GameManager::Instance;
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!manager || !hub || !mergeBoard || manager->GameState() != GameState::Playing) return;
    if (mergeBoard->boardCleared && CanFix()) Fix(hub->tileDatas.front().position);
}

bool FlexibleTrapFixer::CanFix() const {
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!hub || !mergeBoard) return false;
    // An empty blockTypes gives false, as the loop never runs.
    bool can = false;
    for (std::size_t i = 0; i < blockTypes.size(); ++i)
        can = !hub->tileDatas.empty() && !mergeBoard->completedBlocks.empty();
    return can;
}

void FlexibleTrapFixer::Fix(Vec3i pos) {
    TrapTileHub* hub = TrapTileHub::Instance;
    if (!hub || !mergeBoard) return;
    const auto entry = std::find_if(hub->tileDatas.begin(), hub->tileDatas.end(),
                                    [&](const TileDict& d) { return d.position == pos; });
    if (entry == hub->tileDatas.end() || mergeBoard->completedBlocks.empty()) return;
    MergeBlock* block = mergeBoard->completedBlocks.front();
    // An inactive first block holds the repair back; the next one in the list is not tried.
    if (!block || !block->GetGameObject().ActiveInHierarchy()) return;
    // Copied out before RemoveTile, which may invalidate the iterator.
    TrapBlock* trapBlock = entry->trapBlock;
    mergeBoard->UseBlockForFixing(block, pos);
    // Taking the trap off now keeps the next Update from spending a second block on it.
    hub->RemoveTile(pos, trapBlock);
    ++repairsRunning;
    StartRoutine(WaitForChanges(pos, trapBlock));
    OnRepair.Invoke();
}

Routine FlexibleTrapFixer::WaitForChanges(Vec3i, TrapBlock* block) {
    co_await WaitSeconds{FIX_DELAY};
    // Lowered before the checks, so an early exit can't leave the count too high.
    --repairsRunning;
    // The block is off the registry, so nothing else returns it: it is still out of the pool.
    if (block && block->GetGameObject().ActiveInHierarchy()) {
        // The effect takes its position and sprite from the block, so it must come before
        // DestroySelf.
        if (WorldEffect* effects = WorldEffect::Instance)
            effects->Play(WorldEffectKind::Repair, block->GetTransform().Position(), block->Sprite());
        GameSound::Play(AudioClipEnum::TRAP_REPAIR_SFX);
        block->DestroySelf();
    }
    const TrapTileHub* hub = TrapTileHub::Instance;
    // Tested after the wait, so a trap laid meanwhile prevents the skip.
    if (!hub || !hub->tileDatas.empty()) co_return;
    const GameManager* manager = GameManager::Instance;
    if (!manager || manager->GameState() != GameState::Playing) co_return;
    if (WaveController* waves = manager->GetWaveController()) waves->SkipWave();
}

Vec3i FlexibleTrapFixer::FindClosestTile(BlockType) const {
    const TrapTileHub* hub = TrapTileHub::Instance;
    const SlimeSpawner* spawner = SlimeSpawner::Instance;
    if (!hub || !spawner || hub->tileDatas.empty() || spawner->slimes.empty()) return INVALID_POS;
    Vec3i best = INVALID_POS;
    float bestDistance = 2147483648.0f;
    for (const TileDict& entry : hub->tileDatas) {
        // Without a tile map the centre is the world position plus 2 in x and y: (8, 4) gives (10,
        // 6).
        const Vec3 centre = hub->trapTilemap ? hub->trapTilemap->GetCellCenterWorld(entry.position)
                                             : hub->GetWorldPos(entry.position) + Vec3{2, 2, 0};
        for (const Slime* slime : spawner->slimes) {
            const Vec3 p = slime->GetTransform().Position();
            const float distance = std::hypot(p.x - centre.x, p.y - centre.y);
            // Ends the search at once: a 0.04 met here wins over a later 0.01.
            if (distance <= MIN_LIMIT) return entry.position;
            // Strictly less, so a tie keeps the earlier trap.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = entry.position;
            }
        }
    }
    return best;
}
