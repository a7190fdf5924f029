/*
 * The hook is looked up at each press, not in Awake.
 */
#include "title/ContinueButton.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"

void ContinueButton::Awake() {
    if (button)
        Listen(button->onClick, [] {
            if (onContinue) onContinue();
        });
}
