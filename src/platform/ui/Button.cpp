/*
 * Turns pointer events into a button state, a tint and click notifications. The pointer handlers
 * only record whether the pointer is over the button and held, CurrentState derives the state from
 * that and `interactable`, and ApplyLook paints it and remembers it in `shown`. Clicks pass the
 * swipe and time checks before reaching Press, which scripts can call directly.
 */
#include "platform/ui/Button.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

bool Button::Press() {
    if (!CanPress()) return false;
    onClick.Invoke();
    return true;
}

// The order matters: disabled wins over everything, and a held button whose pointer has slid off
// looks normal until the pointer returns.
Button::State Button::CurrentState() const {
    if (!interactable) return State::Disabled;
    if (held && hovered) return State::Pressed;
    if (hovered) return State::Highlighted;
    return State::Normal;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetGameObject().GetComponent<Graphic>();
    ApplyLook();
}

// Only the tint changes, and only when the state did: cheap enough to check every frame, and
// it catches `interactable` being set from outside.
void Button::Update() {
    if (CurrentState() != shown) ApplyLook();
}

void Button::OnDisable() {
    // EventSystem delivers no exit or release to a disabled handler, so stale flags would make the
    // button come back highlighted or pressed.
    hovered = false;
    held = false;
    ApplyLook();
}

void Button::ApplyLook() {
    // Recorded even without a graphic; otherwise Update would see a difference every frame.
    shown = CurrentState();
    if (!targetGraphic) return;
    switch (shown) {
        case State::Normal: targetGraphic->tint = colors.normal; break;
        case State::Highlighted: targetGraphic->tint = colors.highlighted; break;
        case State::Pressed: targetGraphic->tint = colors.pressed; break;
        case State::Disabled: targetGraphic->tint = colors.disabled; break;
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    held = true;
    hovered = true;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEventData&) {
    held = false;
    ApplyLook();
}

bool Button::Dragged(const PointerEventData& data) const {
    if (!(tapTravel > 0)) return false;
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    // The pointer moves in pixels, so the limit is scaled: a tapTravel of 10 at scale 1.5 allows
    // 15 pixels. A move of (9, 12) is exactly 15 and still a tap.
    const float limit = tapTravel * (canvas ? canvas->ScaleFactor() : 1.0f);
    const float dx = data.position.x - data.pressPosition.x, dy = data.position.y - data.pressPosition.y;
    return dx * dx + dy * dy > limit * limit;
}

void Button::OnPointerClick(const PointerEventData& data) {
    // Unscaled time lets the wait run out even while scaled time stands still.
    if (Dragged(data) || GetEngine().GetTime().unscaledTime < tapsFrom) return;
    Press();
}

void Button::OnPointerEnter(const PointerEventData&) {
    hovered = true;
    ApplyLook();
}

void Button::OnPointerExit(const PointerEventData&) {
    hovered = false;
    ApplyLook();
}
