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

// With the player's reduced motion the board stays still: the nudge and the shake keep their
// time (the routines run as ever, so nothing the run times changes) but move it by nothing.
float BoardNudge::Motion() const { return GetEngine().GetPresentation().reduceMotion ? 0.0f : 1.0f; }

bool BoardNudge::HintShown() const { return hint && hint->ActiveSelf(); }

void BoardNudge::Refused(Vec2 direction) {
    if (!nudging && frame) StartRoutine(Nudge(direction));
    if (hint && board && board->CheckForGameOver() && !board->RescueOffered()) {
        hint->SetActive(true);
        StartRoutine(HideHintLater(++hintShowings));
    }
}

void BoardNudge::Moved() { HideHint(); }

void BoardNudge::ShowHint() {
    if (!hint) return;
    ++hintShowings;  // a running timer steps aside
    hint->SetActive(true);
}

void BoardNudge::HideHint() {
    if (hint) hint->SetActive(false);
}

// A shake takes over from a nudge under way (it starts from the rest position either way);
// the ribbon, if it shows, goes.
void BoardNudge::Shake() {
    StopAllRoutines();
    HideHint();
    if (!frame) return;
    frame->anchoredPosition = restPosition;
    StartRoutine(ShakeFrame());
}

// Out and back along one half sine, in real time so that it reads the same at any game
// speed; the frame ends exactly where it was.
Routine BoardNudge::Nudge(Vec2 direction) {
    nudging = true;
    double elapsed = 0;
    while (elapsed < NUDGE_SECONDS) {
        const auto share = static_cast<float>(std::sin(std::numbers::pi * elapsed / NUDGE_SECONDS)) * Motion();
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

// Three swings left and right, each smaller than the last, in scaled time: the shake runs
// within the board's wait after a rescue (MergeBoard::RESCUE_WAIT, scaled as well), so no
// block slides or spawns while the frame is off its place at any game speed.
Routine BoardNudge::ShakeFrame() {
    nudging = true;
    double elapsed = 0;
    while (elapsed < SHAKE_SECONDS) {
        const double share = elapsed / SHAKE_SECONDS;
        const auto swing = static_cast<float>(std::sin(3 * 2 * std::numbers::pi * share) * (1 - share)) * Motion();
        frame->anchoredPosition = {restPosition.x + SHAKE_DISTANCE * swing, restPosition.y};
        co_await NextFrame{};
        elapsed += GetEngine().GetTime().deltaTime;
    }
    frame->anchoredPosition = restPosition;
    nudging = false;
}
