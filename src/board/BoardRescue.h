// The frozen board's way out as the player meets it: while the board offers its rescue, a
// SHAKE button stands over the board where the "BOARD FULL" ribbon would show; pressing it
// (or Space or Enter on a keyboard)
// shakes the board with the rescue's sound, and the board's lowest blocks fall off. Once the
// run's shakes are spent, a frozen board shows the ribbon and ends the run.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class BoardNudge;
class Button;
class GameObject;
class Label;
class MergeBoard;

class BoardRescue : public Component {
public:
    // How long a board frozen for good shows "BOARD FULL" before the run ends, in game seconds.
    static constexpr double SPENT_END_SECONDS = 1.5;

    // `offer` is what shows over the board while the rescue is offered (hidden otherwise),
    // `button` the SHAKE button in it, `left` (optional) the label that tells the shakes left.
    BoardRescue(MergeBoard* board, BoardNudge* nudge, GameObject* offer, Button* button, Label* left)
        : board(board), nudge(nudge), offer(offer), button(button), left(left) {}

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The button's press: uses the board's rescue if it is offered. Tells whether it was used.
    bool Use();

    Button* RescueButton() const { return button; }
    // The offer shows (it follows the board's rule in every frame's update).
    bool Shown() const;

private:
    void ShowLeft(int32_t count);

    MergeBoard* board;
    BoardNudge* nudge;
    GameObject* offer;
    Button* button;
    Label* left;
    static constexpr int32_t FREE = -2;  // the label's count while a shake is free
    int32_t leftShown = -1;  // the count the label shows; the text changes only with it
    bool spent = false;      // the board is frozen for good and the ribbon says so
    double spentFor = 0;
};
