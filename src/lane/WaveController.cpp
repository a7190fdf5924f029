/*
 * Moves the lane from one wave to the next by keeping the wave number, slime count and running
 * flag, and by telling the slime and trap spawners what to lay out. A wave's count is derived from
 * the previous wave's, so the stored number and count must always describe the same wave. A skip
 * does not start the next wave here but hands over to the game manager.
 */
#include "lane/WaveController.h"

#include "core/CurveTuning.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveTable.h"
#include "platform/Registry.h"
#include "sound/GameSound.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"

void WaveController::Start() {
    StartInitWave();
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the wave controller's restart subscription"))
        Listen(manager->OnRestart, [this] { StartInitWave(); });
}

void WaveController::StartInitWave() {
    waveRunning = true;
    currentWave = 1;
    currentSlimeCount = waveTable ? waveTable->FirstWaveSlimeCount() : 0;
    LayTraps(1);
    if (slimeSpawner) slimeSpawner->SpawnSlime(currentSlimeCount);
}

// Without a table the count carries over unchanged, and the curve is not consulted.
int32_t WaveController::NextSlimeCount(int32_t ended, int32_t count) const {
    int32_t next = count;
    if (waveTable) {
        const CurveTuning* curve = CurveTuning::Active();
        // The curve takes over only past the table's end: with a MaxWaveIndex of 10, ended 9 still
        // reads the table, while ended 10 grows the count.
        next = curve && ended >= waveTable->MaxWaveIndex() ? curve->GrownCount(count)
                                                           : waveTable->NextWaveSlimeCount(ended, count);
    }
    return next >= MAX_SLIME_COUNT ? MAX_SLIME_COUNT : next;
}

void WaveController::LayTraps(int32_t wave) {
    if (!trapSpawner) return;
    trapSpawner->SpawnTrapByPattern();
    if (const CurveTuning* curve = CurveTuning::Active()) trapSpawner->SpawnExtraTraps(curve->ExtraTraps(wave));
}

void WaveController::StartNextWave() {
    // The heal between waves; it sounds only when it gave health back.
    if (auto* player = RequireInstance(Player::Instance, "Player", "the wave heal")) {
        const int32_t before = player->Health();
        const CurveTuning* curve = CurveTuning::Active();
        player->RecoverHealth(curve ? curve->HealAfter(currentWave, WAVE_HEAL) : WAVE_HEAL);
        if (player->Health() > before) GameSound::Play(AudioClipEnum::HEAL_SFX);
    }
    waveRunning = true;
    if (auto* hub = RequireInstance(TrapTileHub::Instance, "TrapTileHub", "clearing the old traps")) hub->ClearTrapTile();
    // currentWave is still the ended wave here, as it was for the heal. After wave 3 this asks for
    // the successor of 3, the traps are laid for 4, and only then does the number become 4.
    const int32_t next = NextSlimeCount(currentWave, currentSlimeCount);
    currentSlimeCount = next;
    if (slimeSpawner) slimeSpawner->SpawnSlime(next);
    LayTraps(currentWave + 1);
    ++currentWave;
}

void WaveController::SkipWave() {
    if (!waveRunning) return;
    if (slimeSpawner) {
        // Credit must come before ClearSlimes, while the list still holds the remaining slimes.
        if (auto* player = RequireInstance(Player::Instance, "Player", "crediting the skipped wave's slimes"))
            player->SlimeCountUpdate(static_cast<int32_t>(slimeSpawner->slimes.size()));
        slimeSpawner->ClearSlimes();
    }
    OnWaveSkipped.Invoke();
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the skipped wave")) manager->GoNextWave();
}

int32_t WaveController::SlimeCountOfWave(int32_t wave) const {
    int32_t count = waveTable ? waveTable->FirstWaveSlimeCount() : 0;
    // Replays the growth from wave 1, capping every step as in play; wave 3 takes two steps, ended
    // 1 and 2.
    for (int32_t ended = 1; ended < wave; ++ended) count = NextSlimeCount(ended, count);
    return count;
}

void WaveController::StartWave(int32_t wave) {
    if (wave < 1) wave = 1;
    if (slimeSpawner) slimeSpawner->ClearSlimes();
    if (auto* hub = RequireInstance(TrapTileHub::Instance, "TrapTileHub", "clearing the old traps")) hub->ClearTrapTile();
    waveRunning = true;
    currentWave = wave;
    currentSlimeCount = SlimeCountOfWave(wave);
    LayTraps(wave);
    if (slimeSpawner) slimeSpawner->SpawnSlime(currentSlimeCount);
}
