/*
 * Wires two buttons: both close the popup, and goButton raises OnGo after closing.
 */
#include "ui/ConfirmPopup.h"

#include "platform/ui/Button.h"

void ConfirmPopup::Awake() {
    if (stayButton) Listen(stayButton->onClick, [this] { ClosePopup(); });
    if (goButton)
        Listen(goButton->onClick, [this] {
            ClosePopup();
            OnGo.Invoke();
        });
}
