// A group of box buttons of which the last clicked one is on.
#pragma once

#include <vector>

#include "platform/Component.h"

class CheckBoxButton;

class CheckBox : public Component {
public:
    explicit CheckBox(std::vector<CheckBoxButton*> boxButtons = {}) : boxButtons(std::move(boxButtons)) {}

    void Awake() override;

private:
    friend class CheckBoxButton;
    void OffAll();
    std::vector<CheckBoxButton*> boxButtons;
};
