// Scales a UI panel down, every frame, when the canvas is wider than the game's screen shape,
// so a layout made for 2.1635513 : 1 stays inside the camera's picture.
#pragma once

#include "platform/Component.h"

class RectTransform;

class CanvasResolution : public Component {
public:
    explicit CanvasResolution(RectTransform* canvasRect = nullptr) : canvasRect(canvasRect) {}

    void Update() override;

    // The scale for a canvas of that size: below 1 only when it is wider than the target
    // shape; 1 for an empty size.
    static float ScaleFor(float width, float height);

private:
    RectTransform* canvasRect;
};
