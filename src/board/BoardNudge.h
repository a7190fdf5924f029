// What the board shows when a swipe changes nothing: the board gives a short nudge in the
// swipe's direction, so the player sees the swipe was taken but had nowhere to go. When the
// board is full and no swipe can change it, a "BOARD FULL" ribbon shows over it for a while:
// the board stays frozen until a completed block flies off to a trap and frees its slot.
// Where the board offers its rescue instead, the SHAKE button stands there and the ribbon
// stays away; the rescue's shake is drawn here too. Under the player's reduced motion neither
// the nudge nor the shake moves the board.
#pragma once

#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/math/Math.h"

class GameObject;
class MergeBoard;
class RectTransform;

class BoardNudge : public Component {
public:
    static constexpr float NUDGE_DISTANCE = 14;    // canvas units at the peak of the nudge
    static constexpr double NUDGE_SECONDS = 0.16;  // out and back
    static constexpr double HINT_SECONDS = 1.6;    // the ribbon after the last refused swipe
    static constexpr float SHAKE_DISTANCE = 22;    // canvas units at the first swing of a shake
    static constexpr double SHAKE_SECONDS = 0.36;  // three swings, each smaller; within the board's rescue wait

    BoardNudge(MergeBoard* board, RectTransform* frame, GameObject* hint) : board(board), frame(frame), hint(hint) {}

    void Awake() override;
    void OnDisable() override;

    // A swipe in `direction` (x right, y up; one of the four unit steps) that left the board
    // as it was.
    void Refused(Vec2 direction);
    // A swipe that changed the board: the ribbon, if it shows, goes at once.
    void Moved();
    // The ribbon shows until it is hidden (the board is frozen for good) or goes at once (the
    // rescue's button takes its place).
    void ShowHint();
    void HideHint();
    // The rescue's shake: the board swings from side to side and settles where it was.
    void Shake();

    bool Nudging() const { return nudging; }
    bool HintShown() const;

private:
    Routine Nudge(Vec2 direction);
    Routine ShakeFrame();
    Routine HideHintLater(uint32_t shownAt);
    float Motion() const;  // 1, or 0 under reduced motion

    MergeBoard* board;
    RectTransform* frame;
    GameObject* hint;
    Vec2 restPosition{};
    bool nudging = false;
    uint32_t hintShowings = 0;  // the latest showing hides the ribbon; older timers step aside
};
