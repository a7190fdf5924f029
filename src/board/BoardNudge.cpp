#include "board/BoardNudge.h"

#include <cmath>
#include <numbers>

#include "board/MergeBoard.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/RectTransform.h"

void BoardNudge::Awake() {
    if (frame) restPosition = frame->anchoredPosition;
    if (hint) hint->SetActive(false);
}

// Disabling ends the routines; the frame goes back to its place and the ribbon goes.
void BoardNudge::OnDisable() {
    if (nudging && frame) frame->anchoredPosition = restPosition;
    nudging = false;
    if (hint) hint->SetActive(false);
}

bool BoardNudge::HintShown() const { return hint && hint->ActiveSelf(); }

void BoardNudge::Refused(Vec2 direction) {
    if (!nudging && frame) StartRoutine(Nudge(direction));
    if (hint && board && board->CheckForGameOver()) {
        hint->SetActive(true);
        StartRoutine(HideHintLater(++hintShowings));
    }
}

void BoardNudge::Moved() {
    if (hint) hint->SetActive(false);
}

// Out and back along one half sine, in real time so that it reads the same at any game
// speed; the frame ends exactly where it was.
Routine BoardNudge::Nudge(Vec2 direction) {
    nudging = true;
    double elapsed = 0;
    while (elapsed < NUDGE_SECONDS) {
        const auto share = static_cast<float>(std::sin(std::numbers::pi * elapsed / NUDGE_SECONDS));
        frame->anchoredPosition = {restPosition.x + direction.x * NUDGE_DISTANCE * share,
                                   restPosition.y + direction.y * NUDGE_DISTANCE * share};
        co_await NextFrame{};
        elapsed += GetEngine().GetTime().unscaledDeltaTime;
    }
    frame->anchoredPosition = restPosition;
    nudging = false;
}

Routine BoardNudge::HideHintLater(uint32_t shownAt) {
    co_await WaitRealSeconds{HINT_SECONDS};
    if (shownAt == hintShowings && hint) hint->SetActive(false);
}
