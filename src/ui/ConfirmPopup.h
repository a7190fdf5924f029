// A popup that asks before a step that cannot be taken back (quitting, dropping a run): a
// question over two buttons, one to stay, which closes it, and one to go on, which closes it
// and carries the step out through OnGo.
#pragma once

#include "platform/Event.h"
#include "ui/PopupObject.h"

class Button;

class ConfirmPopup : public PopupObject {
public:
    ConfirmPopup(Button* stayButton, Button* goButton) : stayButton(stayButton), goButton(goButton) {}

    Event OnGo;

    void Awake() override;

private:
    Button* stayButton;
    Button* goButton;
};
