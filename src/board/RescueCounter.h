// The HUD's count of the shakes a run has left, beside the top-left buttons over the board:
// "SHAKES FREE" while a shake costs nothing (the first waves), then "SHAKES 5", from the
// run's start on, and only while the frozen board's rescue is on.
#pragma once

#include <cstdint>

#include "platform/Component.h"

class GameObject;
class Label;
class MergeBoard;

class RescueCounter : public Component {
public:
    // `panel` is shown while the rescue is on; `label` in it tells the count.
    RescueCounter(MergeBoard* board, GameObject* panel, Label* label) : board(board), panel(panel), label(label) {}

    void Update() override;

    // What the label says while a shake is free, and before a count ("SHAKES 5").
    static constexpr const char* FREE_TEXT = "SHAKES FREE";
    static constexpr const char* PREFIX = "SHAKES ";

private:
    static constexpr int32_t FREE = -1;     // the count shown while a shake is free
    static constexpr int32_t NOTHING = -2;  // nothing shown yet

    MergeBoard* board;
    GameObject* panel;
    Label* label;
    int32_t shown = NOTHING;  // the text changes only with the count
};
