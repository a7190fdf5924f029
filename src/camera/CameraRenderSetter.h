// Makes the game camera draw overlapping sprites by height: a sprite standing higher on the
// screen is drawn behind a lower one, so slimes further down the lane overlap those above.
#pragma once

#include "platform/Component.h"

class Camera;

class CameraRenderSetter : public Component {
public:
    explicit CameraRenderSetter(Camera* camera = nullptr) : camera(camera) {}

    void Awake() override;
    void Start() override;

private:
    Camera* camera;
};
