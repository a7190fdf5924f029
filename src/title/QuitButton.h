// The title's Quit: its button asks first (it opens the quit popup, as the back key does), and
// the popup's quit button ends the game through the engine's quit, so every quit hook runs (the
// save file, the preferences, the history are written) and the game exits as a closed window.
#pragma once

#include "platform/Component.h"

class Button;
class ConfirmPopup;

class QuitButton : public Component {
public:
    QuitButton(Button* button, ConfirmPopup* popup) : button(button), popup(popup) {}

    void Awake() override;

private:
    Button* button;
    ConfirmPopup* popup;
};
