/*
 * Starts waves and works out their slime counts, leaving the release of slimes and the laying of
 * traps to the spawners. A wave begins through StartInitWave, StartNextWave or StartWave, each of
 * which sets waveRunning; SkipWave empties the lane and hands over to the game manager instead.
 */
#include "lane/WaveController.h"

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
    if (trapSpawner) trapSpawner->SpawnTrapByPattern();
    if (slimeSpawner) slimeSpawner->SpawnSlime(currentSlimeCount);
}

void WaveController::StartNextWave() {
    // The heal between waves; it sounds only when it gave health back.
    if (auto* player = RequireInstance(Player::Instance, "Player", "the wave heal")) {
        const int32_t before = player->Health();
        player->RecoverHealth(WAVE_HEAL);
        if (player->Health() > before) GameSound::Play(AudioClipEnum::HEAL_SFX);
    }
    waveRunning = true;
    if (auto* hub = RequireInstance(TrapTileHub::Instance, "TrapTileHub", "clearing the old traps")) hub->ClearTrapTile();
    // currentWave is still the wave that ended, as it goes up only at the end: after wave 1 the
    // table is asked for entry 1, its second.
    int32_t next = waveTable ? waveTable->NextWaveSlimeCount(currentWave, currentSlimeCount) : currentSlimeCount;
    if (next >= MAX_SLIME_COUNT) next = MAX_SLIME_COUNT;
    // The capped count is stored, so later growth starts from 200 at most.
    currentSlimeCount = next;
    if (slimeSpawner) slimeSpawner->SpawnSlime(next);
    if (trapSpawner) trapSpawner->SpawnTrapByPattern();
    ++currentWave;
}

void WaveController::SkipWave() {
    if (!waveRunning) return;
    if (slimeSpawner) {
        // Credited before ClearSlimes empties the list; slimes not yet released are not counted.
        if (auto* player = RequireInstance(Player::Instance, "Player", "crediting the skipped wave's slimes"))
            player->SlimeCountUpdate(static_cast<int32_t>(slimeSpawner->slimes.size()));
        slimeSpawner->ClearSlimes();
    }
    OnWaveSkipped.Invoke();
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the skipped wave")) manager->GoNextWave();
}

int32_t WaveController::SlimeCountOfWave(int32_t wave) const {
    int32_t count = waveTable ? waveTable->FirstWaveSlimeCount() : 0;
    // Replays the growth wave by wave: wave 3 asks for the counts after waves 1 and 2, while wave
    // 1 skips the loop.
    for (int32_t ended = 1; ended < wave; ++ended) {
        count = waveTable ? waveTable->NextWaveSlimeCount(ended, count) : count;
        if (count >= MAX_SLIME_COUNT) count = MAX_SLIME_COUNT;
    }
    return count;
}

void WaveController::StartWave(int32_t wave) {
    if (wave < 1) wave = 1;
    // Must come before SpawnSlime, since it also ends the running spawn routines and would cancel
    // the new wave's release.
    if (slimeSpawner) slimeSpawner->ClearSlimes();
    if (auto* hub = RequireInstance(TrapTileHub::Instance, "TrapTileHub", "clearing the old traps")) hub->ClearTrapTile();
    waveRunning = true;
    currentWave = wave;
    currentSlimeCount = SlimeCountOfWave(wave);
    if (trapSpawner) trapSpawner->SpawnTrapByPattern();
    if (slimeSpawner) slimeSpawner->SpawnSlime(currentSlimeCount);
}
