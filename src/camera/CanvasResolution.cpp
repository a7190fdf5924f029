#include "camera/CanvasResolution.h"

#include "camera/CameraResolution.h"
#include "platform/Engine.h"
#include "platform/Transform.h"
#include "platform/ui/RectTransform.h"

float CanvasResolution::ScaleFor(float width, float height) {
    if (!(width > 0) || !(height > 0)) return 1;
    float b = CameraResolution::TARGET_ASPECT / (width / height);
    if (b >= 1) b = 1;
    return b;
}

void CanvasResolution::Update() {
    // A minimised window has no canvas size to fit: keep last frame's scale.
    if (!canvasRect || GetEngine().GetScreen().IsEmpty()) return;
    const Vec2 s = canvasRect->Size();
    if (!(s.x > 0) || !(s.y > 0)) return;
    const float b = ScaleFor(s.x, s.y);
    GetTransform().localScale = {b, b, 1};
}
