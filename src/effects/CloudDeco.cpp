/*
 * Drifts a bank of clouds in a straight line. An activation centres the bank on the camera, draws
 * a direction, moves the bank back to the view's edge and shows its pieces; Update then adds speed
 * times frame time.
 */
#include "effects/CloudDeco.h"

#include "camera/CameraInfo.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Registry.h"

void CloudDeco::ActiveDecoObjects() {
    CameraInfo* info = RequireInstance(CameraInfo::Instance, "CameraInfo", "the clouds' drift");
    if (!info) return;
    Clear();
    GetTransform().SetPosition(info->GetCameraPosInXYPlane());
    const Vec2 point = GetEngine().GetRandom().InsideUnitCircle();
    const float length = point.Length();
    // Scales the draw to unit length: (0.3, 0.4) becomes (0.6, 0.8). A draw too near the centre
    // gives no direction, and the bank stands still. GetRay reads this, so it comes first.
    direction = length > 1e-5f ? Vec3{point.x / length, point.y / length, 0} : Vec3{};
    SetRandomPosition(GetRay());
    ActivatePieces();
}

void CloudDeco::Update() {
    const Vec3 step = direction * (speed * static_cast<float>(GetEngine().GetTime().deltaTime));
    GetTransform().SetPosition(GetTransform().Position() + step);
}
