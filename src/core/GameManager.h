// The game-session controller: holds the run's state, starts the run when the game scene
// starts, ends it when health runs out, pauses and resumes it for the settings popup,
// restarts it from the end popup, and runs the pause between two waves. A run the player
// leaves before it is over (home, or a restart from the pause popup) is abandoned.
#pragma once

#include <cstdint>
#include <vector>

#include "board/BlockType.h"
#include "core/GameData.h"
#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Event.h"

class UIManager;
class WaveController;

class GameManager : public Component {
public:
    static inline thread_local GameManager* Instance = nullptr;

    // Scene data.
    const GameData* gameData = nullptr;
    std::vector<BlockType> usingBlocks;
    int32_t blockCount = 0;

    Event OnStart;
    Event OnGameOver;
    Event OnRestart;
    // The player leaves a run that is not over: raised before anything of it is reset.
    Event OnRunAbandoned;

    void SetReferences(UIManager* ui, WaveController* waves) {
        uiManager = ui;
        waveController = waves;
    }

    ::GameState GameState() const { return gameState; }
    int32_t Damage() const { return damage; }
    WaveController* GetWaveController() const { return waveController; }
    // Counts runs: the first run is 1; every game over and restart advances it, so a timed
    // step that belongs to an earlier run can tell that it is stale.
    uint32_t RunNumber() const { return runNumber; }
    // The engine frame in which the current run began: the game's start or the last restart.
    uint64_t RunStartFrame() const { return runStartFrame; }
    // The pause between two waves is running (the wave banner shows) and no popup paused the
    // run over it: a swipe made now may be kept for the next wave.
    bool BetweenWaves() const { return gameState == ::GameState::Pause && betweenWaves; }
    // A run has started and is not over: it is playing or paused.
    bool RunUnderWay() const { return gameState == ::GameState::Playing || gameState == ::GameState::Pause; }

    void Awake() override;
    void Start() override;

    void StartGame();
    void GameOver();
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    // The player goes home: a run under way is abandoned (OnRunAbandoned). The caller loads
    // the title.
    void LeaveRun();
    void GoNextWave();

    // The pause between two waves: seconds of scaled time, then the next wave of `run`.
    static constexpr float WAVE_DELAY = 1.5f;

private:
    Routine WaveDelay(float time, uint32_t run);

    ::GameState gameState = ::GameState::Waiting;
    UIManager* uiManager = nullptr;
    WaveController* waveController = nullptr;
    int32_t damage = 0;
    uint32_t runNumber = 1;
    uint64_t runStartFrame = 0;
    bool betweenWaves = false;
};
