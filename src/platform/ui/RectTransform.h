// The layout rectangle of a UI object on a screen-space canvas, in canvas units (the canvas
// scaler maps them to pixels). Its rectangle is placed inside the parent's rectangle by
// anchors (0..1 of the parent), a pivot (0..1 of its own size), the position of the pivot
// relative to the anchors, and the size added to the anchors' span. The object's
// transform.localScale scales it, and everything under it, about its pivot.
#pragma once

#include <optional>

#include "platform/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Rect.h"

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Convenience set-ups.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void Stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {0, 0}; }

    // The rectangle in the parent's local canvas units, before this object's scale.
    Rect LocalRect(const Rect& parentRect) const;
    // The unscaled size in canvas units (the canvas's rectangle if this is the canvas).
    Vec2 Size() const;
    // The rectangle in screen pixels (origin bottom-left), with every scale on the way and
    // the canvas scale factor applied. An object outside any canvas gets an empty rectangle.
    Rect ScreenRect() const;

    // Moves the rectangle (through anchoredPosition) so that its pivot is at the screen point
    // `pixel` (pixels, origin bottom-left). Does nothing for a rectangle off any canvas.
    void SetScreenPoint(Vec2 pixel);
    // The anchoredPosition that puts the pivot at the screen point `pixel`; nullopt for a
    // rectangle off any canvas (or the canvas itself).
    std::optional<Vec2> AnchoredPositionAt(Vec2 pixel) const;
    // The screen point of the pivot.
    Vec2 ScreenPoint() const;

    // The canvas this rectangle is laid out on (nearest Canvas up the parent chain).
    Canvas* GetCanvas() const;

    // Walks up to the canvas: this rectangle in its own local units, and the mapping from
    // them to screen pixels (pixel = offset + scale × local).
    struct Placement {
        Rect local;
        Vec2 offset;
        Vec2 scale{1, 1};
        Vec2 ToScreen(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    };
    Placement Place() const;
};
