/*
 * Turns anchors, pivot and scale into pixels by walking up the parent chain to the canvas and
 * composing one offset and scale per level on the way back down. The size, screen and inverse
 * queries all start from that walk. Nothing is cached, so a changed field shows in the next call,
 * and each call costs the depth of the chain.
 */
#include "platform/ui/RectTransform.h"

#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"

namespace {

RectTransform* ParentRect(const RectTransform& rect) {
    // Ancestors without a RectTransform are skipped, so their localScale plays no part in the
    // layout.
    for (Transform* up = rect.GetTransform().Parent(); up; up = up->Parent())
        if (auto* found = up->GetGameObject().GetComponent<RectTransform>()) return found;
    return nullptr;
}

}  // namespace

// Along x, with a parent 800 wide at 0, both anchors at 0.5, sizeDelta 100, pivot 0.5 and
// anchoredPosition 20: left is 400, the span 0, the width 100, the pivot lands at 420 and the
// rectangle starts at 370.
Rect RectTransform::LocalRect(const Rect& parentRect) const {
    const float left = parentRect.x + anchorMin.x * parentRect.width;
    const float bottom = parentRect.y + anchorMin.y * parentRect.height;
    const float spanX = (anchorMax.x - anchorMin.x) * parentRect.width;
    const float spanY = (anchorMax.y - anchorMin.y) * parentRect.height;
    const float width = spanX + sizeDelta.x;
    const float height = spanY + sizeDelta.y;
    // The pivot sits at the anchors' reference point (their own pivot-weighted point) plus
    // anchoredPosition.
    const float pivotX = left + spanX * pivot.x + anchoredPosition.x;
    const float pivotY = bottom + spanY * pivot.y + anchoredPosition.y;
    return {pivotX - width * pivot.x, pivotY - height * pivot.y, width, height};
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* at = &GetTransform(); at; at = at->Parent())
        if (auto* canvas = at->GetGameObject().GetComponent<Canvas>()) return canvas;
    return nullptr;
}

RectTransform::Placement RectTransform::Place() const {
    // The canvas ends the recursion: its own anchors and localScale are ignored, and its local
    // origin is pixel (0, 0).
    if (auto* canvas = GetGameObject().GetComponent<Canvas>()) {
        const Vec2 size = canvas->Size();
        const float factor = canvas->ScaleFactor();
        return {{0, 0, size.x, size.y}, {0, 0}, {factor, factor}};
    }
    RectTransform* parent = ParentRect(*this);
    // A zero scale marks a chain that reaches no canvas; it stays zero through the products below,
    // so every point under it maps to (0, 0).
    if (!parent) return {{0, 0, 0, 0}, {0, 0}, {0, 0}};
    const Placement up = parent->Place();
    Placement mine;
    mine.local = LocalRect(up.local);
    // Scaling about the pivot point P: parent-local q = P + s × (p − P).
    const Vec3 s = GetTransform().localScale;
    const Vec2 pivotPoint{mine.local.x + mine.local.width * pivot.x, mine.local.y + mine.local.height * pivot.y};
    mine.scale = {up.scale.x * s.x, up.scale.y * s.y};
    // The offset keeps the pivot fixed: with pivot point 100, s 2 and an unscaled parent it is
    // -100, so 100 stays at 100 while 110 goes to 120.
    mine.offset = {up.offset.x + up.scale.x * (pivotPoint.x - s.x * pivotPoint.x),
                   up.offset.y + up.scale.y * (pivotPoint.y - s.y * pivotPoint.y)};
    return mine;
}

Vec2 RectTransform::Size() const {
    const Rect local = Place().local;
    return {local.width, local.height};
}

Rect RectTransform::ScreenRect() const {
    const Placement placement = Place();
    const Vec2 a = placement.ToScreen(placement.local.Min());
    const Vec2 b = placement.ToScreen(placement.local.Max());
    // A negative scale swaps the corners, so the smaller coordinate and the absolute difference
    // are taken.
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, b.x > a.x ? b.x - a.x : a.x - b.x,
            b.y > a.y ? b.y - a.y : a.y - b.y};
}

Vec2 RectTransform::ScreenPoint() const {
    const Placement placement = Place();
    return placement.ToScreen({placement.local.x + placement.local.width * pivot.x,
                               placement.local.y + placement.local.height * pivot.y});
}

std::optional<Vec2> RectTransform::AnchoredPositionAt(Vec2 pixel) const {
    const RectTransform* parent = ParentRect(*this);
    if (!parent || GetGameObject().GetComponent<Canvas>()) return std::nullopt;
    const Placement up = parent->Place();
    // A zero scale cannot be inverted; this covers a parent off any canvas as well as one scaled
    // to nothing.
    if (up.scale.x == 0 || up.scale.y == 0) return std::nullopt;
    const Rect local = LocalRect(up.local);
    // The pivot point in the parent's local units does not move with this object's own scale,
    // and it moves one for one with anchoredPosition.
    const Vec2 pivotNow{local.x + local.width * pivot.x, local.y + local.height * pivot.y};
    const Vec2 pivotWanted{(pixel.x - up.offset.x) / up.scale.x, (pixel.y - up.offset.y) / up.scale.y};
    // With parent scale 2 and offset 0, pixel 300 is local 150; a pivot now at 120 adds 30 to
    // anchoredPosition.
    return anchoredPosition + (pivotWanted - pivotNow);
}

void RectTransform::SetScreenPoint(Vec2 pixel) {
    if (const auto anchored = AnchoredPositionAt(pixel)) anchoredPosition = *anchored;
}
