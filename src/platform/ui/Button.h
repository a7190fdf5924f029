// A pressable UI button: click listeners run when the player clicks it (pointer down and up
// over it) or a QA script clicks it by its object name, while it is active, enabled and
// interactable. Its looks follow the pointer: the target graphic's tint is the colour of the
// current state (normal, highlighted when hovered, pressed, disabled).
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/ui/PointerHandler.h"

class Graphic;

class Button : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };
    struct Colors {
        Rgba normal{1, 1, 1, 1};
        Rgba highlighted{0.92f, 0.92f, 0.92f, 1};
        Rgba pressed{0.75f, 0.75f, 0.75f, 1};
        Rgba disabled{0.6f, 0.6f, 0.6f, 0.6f};
    };

    Event onClick;
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // the graphic of its own object when not set
    Colors colors;
    // Where the keyboard's focus takes it among the buttons of its screen or popup: lower
    // first; buttons of the same value go in reading order (platform/ui/FocusNavigator.h).
    int32_t focusOrder = 0;
    // Above 0, only a tap presses it: a pointer released farther than this (canvas units)
    // from where it went down made a swipe, not a click (a button that lies over the board).
    float tapTravel = 0;
    // Real time (the engine's unscaled seconds) before which a tap, or a key pressing it as a
    // tap does, is ignored: a popup that just came up under a hammering finger. A script's
    // `click` (Press) is not held back.
    double tapsFrom = 0;
    // False for a button the focus ring passes by (one that only repeats a neighbour's job).
    bool focusable = true;

    bool CanPress() const { return interactable && IsActiveAndEnabled(); }
    // Runs the click listeners if the button can be pressed; tells whether it was.
    bool Press();
    State CurrentState() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;

private:
    void ApplyLook();
    bool Dragged(const PointerEventData& data) const;
    bool hovered = false;
    bool held = false;
    State shown = State::Normal;
};
