// Shows or hides the end popup's "Watch" by whether the application set its hook, and calls
// the hook when pressed. Hidden means its image, button and caption are switched off: the
// object stays active, so the next showing of the popup asks again.
#include "ui/WatchButton.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

void WatchButton::Awake() {
    if (fields.button) Listen(fields.button->onClick, [this] { Watch(); });
}

void WatchButton::OnEnable() { SetShown(static_cast<bool>(onWatch)); }

void WatchButton::Update() {
    if (shown != static_cast<bool>(onWatch)) SetShown(!shown);
}

void WatchButton::Watch() {
    if (!shown || !onWatch) return;
    ++presses;
    onWatch();
}

void WatchButton::SetShown(bool value) {
    shown = value;
    if (fields.button) fields.button->SetEnabled(value);
    if (fields.image) fields.image->SetEnabled(value);
    if (fields.caption) fields.caption->SetEnabled(value);
}
