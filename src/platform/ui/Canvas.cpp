/*
 * Converts between screen pixels and canvas units, with the scale factor computed from the current
 * screen at each call.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/Engine.h"

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    // Keeps zero out of the divisions and logarithms, and the factor above zero for Size to divide
    // by.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // At match 0.5, double width and half height give logs 1 and -1, so the factor is 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::ScaleFactor() const {
    const Screen& screen = GetEngine().GetScreen();
    return ScaleFactorFor({static_cast<float>(screen.width), static_cast<float>(screen.height)}, referenceResolution,
                          matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
    const Screen& screen = GetEngine().GetScreen();
    if (screen.IsEmpty()) return {0, 0};
    const float factor = ScaleFactor();
    return {static_cast<float>(screen.width) / factor, static_cast<float>(screen.height) / factor};
}
