/*
 * Makes a camera sort transparent objects along the y axis, using the camera on its own object
 * when none was given.
 */
#include "effects/CamerRenderSetter.h"

#include "platform/GameObject.h"
#include "platform/render/Camera.h"

void CamerRenderSetter::Awake() {
    if (!camera) camera = GetComponent<Camera>();
}

void CamerRenderSetter::Start() {
    if (!camera) return;
    camera->transparencySortMode = TransparencySortMode::CustomAxis;
    camera->transparencySortAxis = {0, 1, 0};
}
