#include "ui/BackgroundPanel.h"

#include "platform/GameObject.h"

void BackgroundPanel::OnPointerClick(const PointerEventData&) {
    if (popup) popup->SetActive(false);
}

// The panel's routines end when the component is disabled, so during its delay the panel
// stays enabled and lets the clicks go by instead.
void DelayedBackgroundPanel::OnEnable() {
    if (show) return;
    show = true;
    StartRoutine(BackgroundPannelActiveAfterTime());
}

// Hidden during its delay (its popup closed by a button within the first second), the panel
// loses its routine; it is left ready so the next opening starts the delay afresh instead of
// ignoring clicks for good.
void DelayedBackgroundPanel::OnDisable() { show = false; }

void DelayedBackgroundPanel::OnPointerClick(const PointerEventData& data) {
    if (!show) BackgroundPanel::OnPointerClick(data);
}

Routine DelayedBackgroundPanel::BackgroundPannelActiveAfterTime() {
    co_await WaitSeconds{DELAY_SECONDS};
    show = false;
}
