// Fits the camera's viewport, every frame, to the game's wide screen shape of 2.1635513 : 1,
// leaving black bars above and below (narrower screens) or left and right (wider ones).
#pragma once

#include "platform/Component.h"
#include "platform/render/Rect.h"

class Camera;
struct Screen;

class CameraResolution : public Component {
public:
    // Width ÷ height the game is laid out for; the canvas fitting uses the same number.
    static constexpr float TARGET_ASPECT = 2.1635513f;

    Camera* mainCamera = nullptr;

    void Update() override;

    // The viewport (0..1 of the screen) that fits the target shape into `screen`, starting
    // from `current`; `current` unchanged for an empty screen (a minimised window).
    static Rect FitViewport(Rect current, const Screen& screen);
};
