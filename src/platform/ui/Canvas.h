// A screen-space UI canvas: the root of a UI tree, covering the whole screen. Its scaler keeps
// the layout at a reference resolution: the scale factor blends (in log space) between
// width ratio and height ratio by `matchWidthOrHeight` (0 width, 1 height), so a layout made
// for 2340 × 1080 keeps its proportions on other screens. The canvas's own RectTransform is
// the full screen in canvas units. Canvases draw in increasing sortingOrder, on top of the
// world; within a canvas, children draw after (on top of) their parents, in child order.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class Canvas : public Component {
public:
    Canvas() : Component(DrawKind::Canvas) {}

    Vec2 referenceResolution{2340, 1080};
    float matchWidthOrHeight = 0.5f;
    int32_t sortingOrder = 0;

    // Pixels per canvas unit on the current screen (1 for an empty screen).
    float ScaleFactor() const;
    // The canvas's size in canvas units: the screen divided by the scale factor.
    Vec2 Size() const;

    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
};
