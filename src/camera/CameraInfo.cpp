#include "camera/CameraInfo.h"

#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/math/Vec3Extensions.h"
#include "platform/render/Camera.h"

void CameraInfo::Awake() {
    if (!camera) camera = Camera::Main(GetEngine());
    RegisterInstance(Instance);
}

void CameraInfo::Start() { Measure(); }

// A game started minimised has no screen to measure yet: the measurement waits for the first
// frame with one, so the box never holds a NaN or infinite width. After that it stands.
void CameraInfo::Update() {
    if (!measured) Measure();
}

bool CameraInfo::Measure() {
    const Screen& screen = GetEngine().GetScreen();
    if (screen.IsEmpty() || !camera) return false;
    screenAspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    cameraHeight = 2 * camera->orthographicSize;
    boundsSize = {cameraHeight * screenAspect, cameraHeight, 1};
    posInXYplane = Vec3Extensions::WithZ(camera->GetTransform().Position(), 0);
    measured = true;
    return true;
}

Vec3 CameraInfo::GetCameraPosInXYPlane() {
    posInXYplane = Vec3Extensions::WithZ(GetTransform().Position(), 0);
    return posInXYplane;
}

Bounds CameraInfo::GetBounds() {
    bounds = {posInXYplane, boundsSize};
    return bounds;
}
