/*
 * With no popup neither press is wired; with no button the popup still quits.
 */
#include "title/QuitButton.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "ui/ConfirmPopup.h"

void QuitButton::Awake() {
    if (button && popup) Listen(button->onClick, [this] { popup->Show(); });
    if (popup) Listen(popup->OnGo, [this] { GetEngine().Quit(); });
}
