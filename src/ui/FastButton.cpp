/*
 * A click and the button's look take separate paths: the click toggles the shared FastForward, and
 * its OnChanged event redraws the button from the state it finds there. The click handler draws
 * nothing itself.
 */
#include "ui/FastButton.h"

#include "core/FastForward.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void FastButton::Awake() {
    if (fields.button)
        Listen(fields.button->onClick, [] {
            if (auto* fast = RequireInstance(FastForward::Instance, "FastForward", "the fast-forward button"))
                fast->Toggle();
        });
}

// The look follows the fast-forward however it was switched (this button, a restart, QA).
void FastButton::Start() {
    if (FastForward* fast = FastForward::Instance) Listen(fast->OnChanged, [this] { ShowState(); });
    // Draws the state already in force, without waiting for a change.
    ShowState();
}

void FastButton::ShowState() {
    lit = FastForward::Instance && FastForward::Instance->IsOn();
    if (fields.image) fields.image->color = lit ? ON_COLOR : OFF_COLOR;
    if (fields.caption) fields.caption->color = lit ? ON_CAPTION : OFF_CAPTION;
}
