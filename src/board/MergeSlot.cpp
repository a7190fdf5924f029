/*
 * Reads the slot's centre from its screen rectangle; without a RectTransform it returns a default
 * Vec2.
 */
#include "board/MergeSlot.h"

#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

Vec2 MergeSlot::ScreenPosition() const {
    const RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().Center() : Vec2{};
}
