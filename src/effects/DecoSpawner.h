// Restarts the bird and cloud groups at fixed periods of game time, from the moment its scene
// starts it. It survives scene loads (the groups sit under its object); the first copy of the
// run stays and a later one removes itself. While no game camera is registered (the title
// scene, or after the game scene is gone) the activations are skipped; the periods run on.
#pragma once

#include "platform/Component.h"

class BirdDeco;
class CloudDeco;

class DecoSpawner : public Component {
public:
    DecoSpawner(BirdDeco* birdDeco = nullptr, CloudDeco* cloudDeco = nullptr) : birdDeco(birdDeco), cloudDeco(cloudDeco) {}

    BirdDeco* birdDeco = nullptr;
    CloudDeco* cloudDeco = nullptr;
    float birdSpawnTime = 20;
    float cloudSpawnTime = 30;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SpawnBird();
    void SpawnCloud();

    // The copy in charge, if any (a later copy never registers).
    static DecoSpawner* Current() { return first; }

private:
    static inline thread_local DecoSpawner* first = nullptr;
    double nextBird = 0;
    double nextCloud = 0;
    bool duplicate = false;
};
