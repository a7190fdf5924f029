// One button of a check-box group: a click turns every button of its group off and then this
// one on (its on-objects shown).
#pragma once

#include <vector>

#include "platform/Component.h"

class Button;
class CheckBox;
class GameObject;

class CheckBoxButton : public Component {
public:
    CheckBoxButton(Button* button = nullptr, std::vector<GameObject*> on = {}, std::vector<GameObject*> off = {})
        : off(std::move(off)), on(std::move(on)), button(button) {}

    std::vector<GameObject*> off;  // not used by the button's operations
    std::vector<GameObject*> on;
    Button* button = nullptr;

    void Awake() override;
    void On();
    virtual void Off();

    // Set by the group when it wakes: its listener runs before this button's own.
    void JoinGroup(CheckBox* group) { this->group = group; }

private:
    void Clicked();
    CheckBox* group = nullptr;
};
