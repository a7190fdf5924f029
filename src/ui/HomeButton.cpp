#include "ui/HomeButton.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"

void HomeButton::Awake() {
    if (button) Listen(button->onClick, [this] { GoHome(); });
}

void HomeButton::GoHome() { GetEngine().LoadScene(HOME_SCENE); }
