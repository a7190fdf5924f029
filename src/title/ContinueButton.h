// The title's Continue: shown only when the application has a run to continue (it sets the
// hook), and pressing it hands that run back to the player.
#pragma once

#include <functional>

#include "platform/Component.h"

class Button;

class ContinueButton : public Component {
public:
    // Set by the application while a run can be continued; unset, the button stays hidden.
    static inline thread_local std::function<void()> onContinue;
    // Set with it: the player starts a new run over the one that could be continued, which is
    // recorded in the history as left and forgotten.
    static inline thread_local std::function<void()> onAbandon;

    explicit ContinueButton(Button* button) : button(button) {}

    void Awake() override;

private:
    Button* button;
};
