/*
 * Hides the target on a click; the listener calls the virtual Close, so a derived button adds its
 * own step.
 */
#include "ui/ClosePopUp.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/PopupObject.h"

void ClosePopUp::Awake() {
    if (closeButton) Listen(closeButton->onClick, [this] { Close(); });
}

void ClosePopUp::Close() {
    if (targetClose) targetClose->SetActive(false);
}

void SettingCloseButton::Close() {
    // Hidden first, so this popup is no longer open when the next call looks for open ones.
    ClosePopUp::Close();
    SettingPopup::ResumeUnlessOneIsOpen();
}
