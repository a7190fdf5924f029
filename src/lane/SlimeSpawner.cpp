#include "lane/SlimeSpawner.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/ObjectPoolMaker.h"
#include "lane/Slime.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

bool IsPlaying() {
    const GameManager* manager = GameManager::Instance;
    return manager && manager->GameState() == GameState::Playing;
}

}  // namespace

void SlimeSpawner::Awake() {
    RegisterInstance(Instance);
    slimes.reserve(256);
}

void SlimeSpawner::SpawnSlime(int32_t count) {
    requestedSlimes = count;
    if (count > 0) toRelease += count;
    StartRoutine(SlimeSpawnByTime(count));
}

// Without the generation check, the slimes a skipped wave or a finished run still owed came
// out on top of every later wave and run: waves grew past the table and its 200-slime cap
// (over 900 slimes on the lane at once by wave 40 for a player who skips waves) and a fresh
// run began with hundreds of the old run's slimes.
Routine SlimeSpawner::SlimeSpawnByTime(int32_t count) {
    const uint32_t generation = releaseGeneration;
    int32_t currentCount = 0;
    for (;;) {
        if (generation != releaseGeneration) co_return;
        if (!IsPlaying()) {
            co_await NextFrame{};
            continue;
        }
        if (currentCount >= count) co_return;
        SpawnSlime();
        --toRelease;
        co_await WaitSeconds{SPAWN_INTERVAL};
        ++currentCount;
    }
}

void SlimeSpawner::SpawnSlime() {
    if (fields.slimeSprites.empty() || fields.slimeSpawnPoint.empty() || !fields.slimePool ||
        !fields.slimePool->Pool() || !fields.slimeGoalPoint) {
        Log::Error("SlimeSpawner lacks its looks, spawn points, goal or pool; no slime made");
        return;
    }
    Random& random = GetEngine().GetRandom();
    const int32_t look = random.Range(0, static_cast<int32_t>(fields.slimeSprites.size()));
    const int32_t point = random.Range(0, static_cast<int32_t>(fields.slimeSpawnPoint.size()));
    GameObject* object = fields.slimePool->Pool()->Take();
    Slime* slime = object ? object->GetComponent<Slime>() : nullptr;
    if (!slime) return;
    slime->Init(fields.slimeSpawnPoint[static_cast<std::size_t>(point)]->Position(), fields.slimeGoalPoint->Position(),
                fields.slimeSprites[static_cast<std::size_t>(look)]);
    slimes.push_back(slime);
}

void SlimeSpawner::RemoveSlime(Slime* slime) {
    const auto found = std::find(slimes.begin(), slimes.end(), slime);
    // A slime that is not on the list (pre-made by the pool, or already cleared) changes
    // nothing: only a slime that really leaves can end the wave.
    if (found == slimes.end()) return;
    slimes.erase(found);
    GameManager* manager = GameManager::Instance;
    if (!manager || manager->GameState() != GameState::Playing || !slimes.empty()) return;
    // The wave ends once: a second call in the same frame finds it no longer running.
    if (const WaveController* waves = manager->GetWaveController(); waves && !waves->IsWaveRunning()) return;
    Log::Trace("gO NEXT WAVE");  // one a wave: kept out of a player's log
    manager->GoNextWave();
}

void SlimeSpawner::ClearSlimes() {
    for (Slime* slime : slimes) slime->DestroySelf();
    slimes.clear();
    ++releaseGeneration;
    toRelease = 0;
}
