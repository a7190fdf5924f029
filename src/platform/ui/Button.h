// A pressable UI button: click listeners run when the player presses it (or a QA script
// clicks it by its object name) while it is active, enabled and interactable.
#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

class Button : public Component {
public:
    Event onClick;
    bool interactable = true;

    bool CanPress() const { return interactable && IsActiveAndEnabled(); }
    // Runs the click listeners if the button can be pressed; tells whether it was.
    bool Press();
};
