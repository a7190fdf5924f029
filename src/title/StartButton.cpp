/*
 * Wires the press and the popup's go event to two paths that both end in loading the scene.
 */
#include "title/StartButton.h"

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "title/ContinueButton.h"
#include "ui/ConfirmPopup.h"

void StartButton::Awake() {
    if (button) Listen(button->onClick, [this] { PlayGame(); });
    if (newRun) Listen(newRun->OnGo, [this] { StartOver(); });
}

void StartButton::PlayGame() {
    if (newRun && ContinueButton::onContinue) return newRun->Show();
    GetEngine().LoadScene(sceneName);
}

void StartButton::StartOver() {
    if (ContinueButton::onAbandon) ContinueButton::onAbandon();
    // The hooks are static, so they are cleared here or a later press would still ask.
    ContinueButton::onContinue = nullptr;
    ContinueButton::onAbandon = nullptr;
    GetEngine().LoadScene(sceneName);
}
