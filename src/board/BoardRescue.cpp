#include "board/BoardRescue.h"

#include <string>

#include "board/BoardNudge.h"
#include "board/BoardSound.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Label.h"

void BoardRescue::Awake() {
    if (button) Listen(button->onClick, [this] { Use(); });
    if (offer) offer->SetActive(false);
}

// The offer follows the board's rule every frame and is switched only when the rule changes.
// A board frozen with no shake left can never change again: after a moment with the ribbon
// up, the run ends rather than leave the player watching the slimes win.
void BoardRescue::Update() {
    if (!board) return;
    const bool offered = board->RescueOffered();
    if (offer && offered != offer->ActiveSelf()) {
        if (offered) ShowLeft(board->RescueIsFree() ? FREE : board->RescuesLeft());
        offer->SetActive(offered);
        if (offered && nudge) nudge->HideHint();  // the offer takes the ribbon's place
    }
    // Keyboard players shake with Space or Enter while the offer shows, unless the focus ring
    // shows on a button of the HUD: then the key pressed that button.
    const Input& input = GetEngine().GetInput();
    if (offered && offer && offer->ActiveInHierarchy() && (input.GetKeyDown(Key::Space) || input.GetKeyDown(Key::Enter)) &&
        !GetEngine().Focus().Focused())
        Use();
    const bool spentNow = board->RescueSpent();
    if (spentNow != spent) {
        spent = spentNow;
        spentFor = 0;
        if (nudge) {
            if (spent) nudge->ShowHint();
            else nudge->HideHint();
        }
    }
    if (!spent) return;
    spentFor += GetEngine().GetTime().deltaTime;
    if (spentFor < SPENT_END_SECONDS) return;
    spentFor = 0;
    if (GameManager* manager = GameManager::Instance) manager->GameOver();
}

void BoardRescue::OnDisable() {
    if (offer) offer->SetActive(false);
}

bool BoardRescue::Shown() const { return offer && offer->ActiveInHierarchy(); }

void BoardRescue::ShowLeft(int32_t count) {
    if (!left || count == leftShown) return;
    leftShown = count;
    left->SetText(count == FREE ? std::string("FREE SHAKE") : count == 1 ? std::string("LAST SHAKE")
                                                                          : std::to_string(count) + " SHAKES LEFT");
}

bool BoardRescue::Use() {
    if (!board || board->Rescue() == 0) return false;
    BoardSound::PlaySFX(AudioClipEnum::BOARD_RESCUE_SFX);
    if (nudge) nudge->Shake();
    if (offer) offer->SetActive(false);
    return true;
}
