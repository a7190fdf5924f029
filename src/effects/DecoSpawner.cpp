#include "effects/DecoSpawner.h"

#include "camera/CameraInfo.h"
#include "effects/BirdDeco.h"
#include "effects/CloudDeco.h"
#include "platform/Engine.h"

void DecoSpawner::Awake() {
    // A later scene's copy is off at once (nothing of it starts) and gone at the end of the frame.
    duplicate = !KeepFirstInstance(first);
}

void DecoSpawner::Start() {
    const double now = GetEngine().GetTime().time;
    SpawnBird();
    SpawnCloud();
    nextBird = now + birdSpawnTime;
    nextCloud = now + cloudSpawnTime;
}

namespace {
// Due when the scaled clock reached the next time; the next one follows a period later (one
// activation per frame at most, whatever the frame's length).
bool Due(double now, double& next, float period) {
    if (period <= 0 || now + 1e-7 < next) return false;
    next += period;
    if (next <= now) next = now + period;
    return true;
}
}  // namespace

void DecoSpawner::Update() {
    if (duplicate) return;
    const double now = GetEngine().GetTime().time;
    if (Due(now, nextBird, birdSpawnTime)) SpawnBird();
    if (Due(now, nextCloud, cloudSpawnTime)) SpawnCloud();
}

void DecoSpawner::SpawnBird() {
    if (!CameraInfo::Instance || !birdDeco) return;
    birdDeco->ActiveDecoObjects();
}

void DecoSpawner::SpawnCloud() {
    if (!CameraInfo::Instance || !cloudDeco) return;
    cloudDeco->ActiveDecoObjects();
}
