#include "core/GameManager.h"

#include "core/DebugManager.h"
#include "core/Player.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/replay/ReplayRecorder.h"
#include "sound/GameSound.h"
#include "traps/TrapTileHub.h"
#include "ui/UIManager.h"

void GameManager::Awake() {
    RegisterInstance(Instance);
    blockCount = static_cast<int32_t>(usingBlocks.size());
}

void GameManager::Start() {
    damage = gameData ? gameData->damage : 0;
    StartGame();
}

void GameManager::StartGame() {
    const int32_t health = gameData ? gameData->playerHealth : 0;
    if (uiManager) uiManager->Init(health);
    if (auto* player = RequireInstance(Player::Instance, "Player", "the player's start of run")) player->Init(health);
    OnStart.Invoke();
    gameState = ::GameState::Playing;
    runStartFrame = GetEngine().GetTime().frameCount;
}

// Every hit at 0 health ends the run again (the end popup shows again); the jingle plays
// only for the hit that ended it.
void GameManager::GameOver() {
    if (DebugManager::GodModeOn) return;
    const bool alreadyOver = gameState == ::GameState::End;
    gameState = ::GameState::End;
    betweenWaves = false;
    ++runNumber;  // a wave pause still waiting belongs to the finished run
    OnGameOver.Invoke();
    if (uiManager) uiManager->ShowGameOverUI();
    if (!alreadyOver) GameSound::Play(AudioClipEnum::GAMEOVER);
}

// A finished run stays finished until the restart: the settings popup opened and closed
// during the end popup must not bring back a run with 0 health.
void GameManager::PauseGame() {
    if (gameState == ::GameState::End) return;
    gameState = ::GameState::Pause;
    betweenWaves = false;  // a popup's pause, even over the wave banner
}

void GameManager::ResumeGame() {
    if (gameState == ::GameState::End) return;
    gameState = ::GameState::Playing;
}

void GameManager::RestartGame() {
    LeaveRun();  // a restart in the middle of a run (the pause popup's) abandons it
    const int32_t health = gameData ? gameData->playerHealth : 0;
    ++runNumber;
    if (uiManager) {
        uiManager->HideUI();
        uiManager->Init(health);
    }
    if (auto* player = RequireInstance(Player::Instance, "Player", "the player's restart")) player->Init(health);
    if (auto* spawner = RequireInstance(SlimeSpawner::Instance, "SlimeSpawner", "clearing the slimes"))
        spawner->ClearSlimes();
    if (auto* hub = RequireInstance(TrapTileHub::Instance, "TrapTileHub", "clearing the traps")) hub->ClearTrapTile();
    OnRestart.Invoke();
    betweenWaves = false;
    gameState = ::GameState::Playing;
    runStartFrame = GetEngine().GetTime().frameCount;
}

void GameManager::LeaveRun() {
    if (RunUnderWay()) OnRunAbandoned.Invoke();
}

void GameManager::GoNextWave() {
    if (!waveController) {
        Log::Error("GameManager has no wave controller; skipped the end of the wave");
        return;
    }
    waveController->EndWave();
    // A recorded run's lines reach its file at every wave's end as well as every few seconds.
    if (ReplayRecorder* recorder = GetEngine().Recorder()) recorder->Flush();
    gameState = ::GameState::Pause;
    betweenWaves = true;
    if (uiManager) uiManager->ShowWaveUI(waveController->Wave() + 1);
    StartRoutine(WaveDelay(WAVE_DELAY, runNumber));
}

Routine GameManager::WaveDelay(float time, uint32_t run) {
    co_await WaitSeconds{time};
    // The run this pause belonged to may have ended (game over) or been replaced (restart)
    // while it waited: then there is no next wave to start.
    if (run != runNumber || gameState == ::GameState::End) co_return;
    betweenWaves = false;
    if (uiManager) uiManager->HideUI();
    if (waveController) waveController->StartNextWave();
    gameState = ::GameState::Playing;
}
