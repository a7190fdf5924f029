/*
 * Awake settles on the given camera or this object's own, then Start sorts that camera's sprites
 * along +y.
 */
#include "camera/CameraRenderSetter.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"

void CameraRenderSetter::Awake() {
    if (!camera) camera = GetComponent<Camera>();
}

void CameraRenderSetter::Start() {
    if (!camera) return;
    camera->transparencySortMode = TransparencySortMode::CustomAxis;
    camera->transparencySortAxis = {0, 1, 0};
}
