/*
 * Polls Esc each frame and handles at most one popup per press, so stacked popups close one at a
 * time.
 */
#include "title/TitleBackKey.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "ui/PopupObject.h"

void TitleBackKey::Update() {
    if (GetEngine().GetInput().GetKeyDown(Key::Escape)) Back();
}

bool TitleBackKey::Back() {
    // Returning here keeps the same press from also reaching the quit popup.
    if (fields.stats && fields.stats->IsOpen()) return false;
    for (PopupObject* popup : fields.popups)
        if (popup && popup->IsOpen()) {
            popup->ClosePopup();
            return true;
        }
    // Reached only when no listed popup was open.
    if (!fields.quitPopup) return false;
    fields.quitPopup->Show();
    return true;
}

const char* TitleBackKey::OpenPopup() const {
    for (const PopupObject* popup : fields.popups)
        if (popup && popup->IsOpen()) return popup->GetGameObject().name.c_str();
    return nullptr;
}
