/*
 * Awake ties the button to PlayGame; without a button nothing is wired.
 */
#include "title/StartButton.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"

void StartButton::Awake() {
    if (button) Listen(button->onClick, [this] { PlayGame(); });
}

void StartButton::PlayGame() { GetEngine().LoadScene(sceneName); }
