/*
 * Shared steps of the bird and cloud groups: hiding pieces, showing a random number of them and
 * placing the group at the view's edge. Pieces are held as handles and resolved at each use, so
 * one that no longer resolves is skipped.
 */
#include "effects/FloatingDeco.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraInfo.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Registry.h"

int32_t FloatingDeco::GetActiveObjectCount() {
    const auto count = static_cast<int32_t>(decoObjects.size());
    return count > 0 ? GetEngine().GetRandom().Range(0, count) : 0;
}

// Must run before ActivatePieces, which only switches pieces on: after a draw of 5, a draw of 2
// would otherwise leave all 5 showing.
void FloatingDeco::Clear() {
    for (const ObjectHandle piece : decoObjects)
        if (GameObject* object = GetEngine().Resolve(piece)) object->SetActive(false);
}

void FloatingDeco::ActivatePieces() {
    // With 5 pieces the draw is 0 to 4, so 1 to 5 are shown. With none, the limit turns the 1 into
    // 0.
    const auto shown = std::min<std::size_t>(static_cast<std::size_t>(GetActiveObjectCount()) + 1, decoObjects.size());
    for (std::size_t i = 0; i < shown; ++i)
        if (GameObject* object = GetEngine().Resolve(decoObjects[i])) object->SetActive(true);
}

int32_t FloatingDeco::ActivePieceCount() const {
    int32_t count = 0;
    for (const ObjectHandle piece : decoObjects)
        if (const GameObject* object = GetEngine().Resolve(piece); object && object->ActiveSelf()) ++count;
    return count;
}

void FloatingDeco::PlaceOnViewEdge(const Ray& ray) {
    CameraInfo* info = RequireInstance(CameraInfo::Instance, "CameraInfo", "placing a decoration");
    if (!info) return;
    const Bounds view = info->GetBounds();
    const std::optional<float> entry = ray.EntryDistance(view);
    if (!entry) {
        GetTransform().SetPosition({0, 1, 0});
        return;
    }
    // A distance that is not finite counts as 0 and leaves the group at the camera's point.
    const float distance = std::isfinite(*entry) ? *entry : 0.0f;
    // A negative distance lies behind the heading: -5 along (1, 0, 0) starts the group 5 units to
    // the left, so it drifts across the view.
    GetTransform().SetPosition(info->GetCameraPosInXYPlane() + ray.direction * distance);
}
