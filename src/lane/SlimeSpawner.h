// Releases a wave's slimes onto the lane, 0.6 s apart while the game is Playing, each from a
// random spawn point with a random look, toward the goal; keeps the list of the slimes on the
// lane and ends the wave through the game manager when the last one leaves during play.
// Registered before the slime pool wakes: the pool hands its pre-made slimes back through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"

class ObjectPoolMaker;
class Slime;
class Transform;
struct Sprite;

class SlimeSpawner : public Component {
public:
    static inline thread_local SlimeSpawner* Instance = nullptr;
    static constexpr float SPAWN_INTERVAL = 0.6f;

    struct Fields {
        std::vector<Transform*> slimeSpawnPoint;
        Transform* slimeGoalPoint = nullptr;
        ObjectPoolMaker* slimePool = nullptr;
        std::vector<const Sprite*> slimeSprites;
    };

    SlimeSpawner() = default;
    explicit SlimeSpawner(Fields fields) : fields(std::move(fields)) {}

    std::vector<Slime*> slimes;  // on the lane, walking or dying, in the order they were made

    void Awake() override;

    // Starts a new spawn routine for `count` slimes. It waits while the game is not Playing,
    // and a wave that ends with slimes still owed (its last slime left before the next was
    // due) releases them in the next wave; only ClearSlimes ends it.
    void SpawnSlime(int32_t count);
    // Takes the slime off the list; the last one leaving during a running wave ends it.
    void RemoveSlime(Slime* slime);
    // Every listed slime goes back to its pool, uncounted; the list is empty after. The
    // lane is done with its slimes (a skipped wave, a restart, a wave started afresh), so
    // the running spawn routines end too and nothing is owed any more.
    void ClearSlimes();

    std::size_t SlimesOnLane() const { return slimes.size(); }
    // The count of the last spawn routine started.
    int32_t RequestedSlimes() const { return requestedSlimes; }
    // Slimes the running spawn routines still owe.
    int32_t SlimesToRelease() const { return toRelease; }
    void SetFields(Fields value) { fields = std::move(value); }
    const Fields& GetFields() const { return fields; }

private:
    Routine SlimeSpawnByTime(int32_t count);
    void SpawnSlime();

    Fields fields;
    int32_t requestedSlimes = 0;
    int32_t toRelease = 0;
    uint32_t releaseGeneration = 0;  // a routine started in an older generation has ended
};
