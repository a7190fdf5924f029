// Runs the sequence of waves: wave 1 at the start and at every restart, then each next wave
// with a heal of 30, fresh traps and a new slime count (table, then x 1.1, at most 200). With
// the play setting `curve` on, the heal, the growth and the traps follow GameData's "curve".
// A wave is skipped, its remaining slimes counted as saved, when every trap is repaired.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"

class SlimeSpawner;
class TrapSpawner;
class WaveTable;

class WaveController : public Component {
public:
    static constexpr int32_t MAX_SLIME_COUNT = 200;
    static constexpr int32_t WAVE_HEAL = 30;

    WaveController(const WaveTable* waveTable, SlimeSpawner* slimeSpawner, TrapSpawner* trapSpawner)
        : waveTable(waveTable), slimeSpawner(slimeSpawner), trapSpawner(trapSpawner) {}

    // A running wave was skipped (every trap repaired); raised before the next wave's pause starts.
    Event OnWaveSkipped;

    int32_t Wave() const { return currentWave; }
    int32_t CurrentSlimeCount() const { return currentSlimeCount; }
    bool IsWaveRunning() const { return waveRunning; }

    void Start() override;
    void StartNextWave();
    void EndWave() { waveRunning = false; }
    void SkipWave();
    // Starts wave `wave` (from 1) at once, with the count the table gives that wave, a fresh
    // trap pattern and its slimes; the lane is cleared first and nobody is healed. For the QA
    // script and tests.
    void StartWave(int32_t wave);
    // The slime count of wave `wave` (from 1) by the table's rule, with the cap.
    int32_t SlimeCountOfWave(int32_t wave) const;

private:
    void StartInitWave();
    // The slime count of the wave after wave `ended`, which had `count` slimes, with the cap.
    int32_t NextSlimeCount(int32_t ended, int32_t count) const;
    // Lays the trap pattern of wave `wave`: a random pattern, and the curve's extra traps.
    void LayTraps(int32_t wave);

    const WaveTable* waveTable;
    SlimeSpawner* slimeSpawner;
    TrapSpawner* trapSpawner;
    int32_t currentWave = 0;
    int32_t currentSlimeCount = 0;
    bool waveRunning = false;
};
