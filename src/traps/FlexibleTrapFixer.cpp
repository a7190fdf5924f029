/*
 * Each frame drops stale aims and then, while the game is in play and the board is cleared, spends
 * at most one completed block on a trap. Fix does the bookkeeping at once: block used, trap off
 * the registry, aim served, heal given. The routine it starts finishes after the delay, fading the
 * trap and skipping the wave if no traps are left. The aims and the list of their cells must stay
 * in step, so a change to the aims ends in AimsChanged or goes through ClearAims.
 */
#include "traps/FlexibleTrapFixer.h"

#include <algorithm>
#include <cmath>

#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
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

void FlexibleTrapFixer::Awake() {
    // More than any pattern lays: aiming never allocates in play.
    aims.reserve(64);
    aimedCells.reserve(64);
}

void FlexibleTrapFixer::Update() {
    // Runs before the state checks below, so aims are dropped even when the game is not in play.
    PruneAims();
    const GameManager* manager = GameManager::Instance;
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!manager || !hub || !mergeBoard || manager->GameState() != GameState::Playing) return;
    // CanFix must pass first: NextTarget takes the front of the trap registry, which needs at
    // least one entry.
    if (mergeBoard->boardCleared && CanFix()) Fix(NextTarget());
}

TrapBlock* FlexibleTrapFixer::LiveTrapAt(Vec3i cell) const {
    const TrapTileHub* hub = TrapTileHub::Instance;
    return hub ? hub->TrapAt(cell) : nullptr;
}

bool FlexibleTrapFixer::IsAimed(Vec3i cell) const {
    return std::find(aimedCells.begin(), aimedCells.end(), cell) != aimedCells.end();
}

void FlexibleTrapFixer::ClearAims() {
    // Clearing an empty list is no change, so the revision stays as it is.
    if (!aims.empty()) ++aimRevision;
    aims.clear();
    aimedCells.clear();
}

bool FlexibleTrapFixer::ToggleAim(Vec3i cell) {
    // Stale aims go first, so those left all belong to the current wave and run, and one aimWave
    // and aimRun can stand for the whole list.
    PruneAims();
    const GameManager* manager = GameManager::Instance;
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    if (!PlaySettings::Current.aim || !manager || manager->GameState() != GameState::Playing || !waves ||
        !waves->IsWaveRunning())
        return false;
    TrapBlock* trap = LiveTrapAt(cell);
    if (!trap) return false;
    const auto found = std::find_if(aims.begin(), aims.end(), [&](const Aim& aim) { return aim.cell == cell; });
    if (found != aims.end()) {
        // Taking an aim back loses its place: with A and B aimed, a tap on A leaves B, and another
        // tap on A gives B, A.
        aims.erase(found);
    } else {
        aimWave = waves->Wave();
        aimRun = manager->RunNumber();
        aims.push_back({cell, trap});
    }
    AimsChanged();
    return true;
}

void FlexibleTrapFixer::AimsChanged() {
    aimedCells.clear();
    for (const Aim& aim : aims) aimedCells.push_back(aim.cell);
    ++aimRevision;
}

// An aim lasts while its trap stands in the wave it was made in: a repaired or removed trap
// drops its aim, and the end of the wave, a restart or the setting turned off drop them all.
void FlexibleTrapFixer::PruneAims() {
    if (aims.empty()) return;
    const GameManager* manager = GameManager::Instance;
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    if (!PlaySettings::Current.aim || !manager || !waves || !waves->IsWaveRunning() || waves->Wave() != aimWave ||
        manager->RunNumber() != aimRun) {
        ClearAims();
        return;
    }
    const std::size_t before = aims.size();
    // The block is compared as well as the cell, so a different trap laid in the same cell does
    // not inherit the aim.
    std::erase_if(aims, [this](const Aim& aim) { return LiveTrapAt(aim.cell) != aim.trap; });
    if (aims.size() != before) AimsChanged();
}

Vec3i FlexibleTrapFixer::NextTarget() const {
    for (const Aim& aim : aims)
        if (LiveTrapAt(aim.cell) == aim.trap) return aim.cell;
    return TrapTileHub::Instance->tileDatas.front().position;
}

bool FlexibleTrapFixer::CanFix() const {
    const TrapTileHub* hub = TrapTileHub::Instance;
    if (!hub || !mergeBoard) return false;
    // An empty blockTypes leaves this false, and Update then starts no repairs.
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
    // Nothing has changed yet at this point, so Update can simply try again in a later frame.
    if (!block || !block->GetGameObject().ActiveInHierarchy()) return;
    // Copied now because RemoveTile below takes the entry out of tileDatas, and `entry` must not
    // be used after that.
    TrapBlock* trapBlock = entry->trapBlock;
    RepairInfo info;
    info.cell = pos;
    info.where = hub->CellCentre(pos);
    info.trap = trapBlock ? trapBlock->BlockType() : BlockType::None;
    // A completed block has an element only with matched repairs on (the classic block has none).
    info.block = PlaySettings::Current.match ? block->BlockType() : BlockType::None;
    // Read before the aim is erased below, so listeners can still tell that the player chose this
    // trap.
    info.aimed = IsAimed(pos);
    info.matched = PlaySettings::Current.match && info.block != BlockType::None && info.block == info.trap;
    mergeBoard->UseBlockForFixing(block, pos);
    hub->RemoveTile(pos, trapBlock);
    if (info.aimed) {
        std::erase_if(aims, [&](const Aim& aim) { return aim.cell == pos; });
        AimsChanged();
    }
    if (info.matched) {
        ++matchedRepairs;
        const GameManager* manager = GameManager::Instance;
        // Without a manager or its game data, the default GameData supplies the amount.
        info.heal = manager && manager->gameData ? manager->gameData->matchedRepairHeal : GameData{}.matchedRepairHeal;
        if (Player* player = Player::Instance; player && info.heal > 0) player->RecoverHealth(info.heal);
    }
    lastRepair = info;
    ++repairs;
    ++repairsRunning;
    // The routine gets the block itself, since the registry can no longer lead to it.
    StartRoutine(WaitForChanges(pos, trapBlock));
    OnRepair.Invoke();
}

Routine FlexibleTrapFixer::WaitForChanges(Vec3i, TrapBlock* block) {
    co_await WaitSeconds{FIX_DELAY};
    --repairsRunning;
    // The block is off the registry, so nothing else returns it: it is still out of the pool.
    if (block && block->GetGameObject().ActiveInHierarchy()) {
        if (WorldEffect* effects = WorldEffect::Instance)
            effects->Play(WorldEffectKind::Repair, block->GetTransform().Position(), block->Sprite());
        GameSound::Play(AudioClipEnum::TRAP_REPAIR_SFX);
        block->DestroySelf();
    }
    const TrapTileHub* hub = TrapTileHub::Instance;
    // Checked after the wait, not when the repair starts: a trap laid in the meantime keeps the
    // wave going, as does leaving play.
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
        // Without a tile map, the offset of 2 is half of a 4-unit cell.
        const Vec3 centre = hub->trapTilemap ? hub->trapTilemap->GetCellCenterWorld(entry.position)
                                             : hub->GetWorldPos(entry.position) + Vec3{2, 2, 0};
        for (const Slime* slime : spawner->slimes) {
            const Vec3 p = slime->GetTransform().Position();
            const float distance = std::hypot(p.x - centre.x, p.y - centre.y);
            // Ends the whole search, so laying order beats distance here: a first trap 0.04 from a
            // slime wins over a later one at 0.01.
            if (distance <= MIN_LIMIT) return entry.position;
            // Strictly less, so of two traps equally far from a slime the one laid earlier is
            // kept.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = entry.position;
            }
        }
    }
    return best;
}
