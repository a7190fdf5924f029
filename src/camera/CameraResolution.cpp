#include "camera/CameraResolution.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/render/Camera.h"

Rect CameraResolution::FitViewport(Rect r, const Screen& screen) {
    if (screen.IsEmpty()) return r;
    const float a = (static_cast<float>(screen.width) / static_cast<float>(screen.height)) / TARGET_ASPECT;
    if (a < 1) {
        r.x = 0;
        r.width = 1;
        r.height = a;
        r.y = (1 - a) * 0.5f;
    } else {
        r.y = 0;
        r.height = 1;
        r.width = 1 / a;
        r.x = (1 - 1 / a) * 0.5f;
    }
    return r;
}

void CameraResolution::Update() {
    mainCamera = GetComponent<Camera>();
    if (!mainCamera) return;
    // The bars outside the viewport are the camera's clear, always opaque black.
    mainCamera->clearColor = {0, 0, 0, 1};
    // A minimised window reports an empty screen: keep last frame's viewport.
    if (GetEngine().GetScreen().IsEmpty()) return;
    mainCamera->rect = FitViewport(mainCamera->rect, GetEngine().GetScreen());
}
