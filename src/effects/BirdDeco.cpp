/*
 * Flies a flock along its own up axis. An activation hides the old pieces, centres the flock on
 * the camera, turns it, moves it to the view's edge and shows new pieces; Update then moves it
 * each frame.
 */
#include "effects/BirdDeco.h"

#include <cmath>
#include <numbers>

#include "camera/CameraInfo.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Registry.h"

Vec3 BirdDeco::Up() const {
    // Rotation is in degrees, counter-clockwise: 0 gives (0, 1, 0) and 90 gives (-1, 0, 0).
    const float radians = GetTransform().Rotation() * std::numbers::pi_v<float> / 180.0f;
    return {-std::sin(radians), std::cos(radians), 0};
}

Ray BirdDeco::GetRay() { return {GetTransform().Position(), Up()}; }

void BirdDeco::ActiveDecoObjects() {
    CameraInfo* info = RequireInstance(CameraInfo::Instance, "CameraInfo", "the birds' flight");
    if (!info) return;
    Clear();
    GetTransform().SetPosition(info->GetCameraPosInXYPlane());
    const float parentTurn = GetTransform().Parent() ? GetTransform().Parent()->Rotation() : 0.0f;
    // Taking off the parent's turn makes the drawn angle the world heading: a draw of 100 under a
    // parent at 30 stores 70. It must be set before GetRay, which reads the heading.
    GetTransform().localRotation = GetEngine().GetRandom().Range(0.0f, 360.0f) - parentTurn;
    SetRandomPosition(GetRay());
    ActivatePieces();
}

void BirdDeco::Update() {
    const Vec3 step = Up() * (speed * static_cast<float>(GetEngine().GetTime().deltaTime));
    GetTransform().SetPosition(GetTransform().Position() + step);
}
