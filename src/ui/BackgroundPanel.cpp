#include "ui/BackgroundPanel.h"

#include "platform/GameObject.h"
#include "ui/PopupObject.h"

// A click on the dim background is the player's way of closing the popup, so closing a popup
// that paused the run resumes it, as its close button does; another pausing popup still open
// keeps it paused. Left paused with nothing on screen, the run would stand still for good.
void BackgroundPanel::OnPointerClick(const PointerEventData&) {
    if (!popup) return;
    popup->SetActive(false);
    if (popup->GetComponent<SettingPopup>()) SettingPopup::ResumeUnlessOneIsOpen();
}

// The panel's routines end when the component is disabled, so during its delay the panel
// stays enabled and lets the clicks go by instead.
void DelayedBackgroundPanel::OnEnable() {
    if (show) return;
    show = true;
    StartRoutine(BackgroundPanelActiveAfterTime());
}

// Hidden during its delay (its popup closed by a button within the first second), the panel
// loses its routine; it is left ready so the next opening starts the delay afresh instead of
// ignoring clicks for good.
void DelayedBackgroundPanel::OnDisable() { show = false; }

void DelayedBackgroundPanel::OnPointerClick(const PointerEventData& data) {
    if (!show) BackgroundPanel::OnPointerClick(data);
}

Routine DelayedBackgroundPanel::BackgroundPanelActiveAfterTime() {
    co_await WaitSeconds{DELAY_SECONDS};
    show = false;
}
