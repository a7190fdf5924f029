#include "ui/CheckBoxButton.h"

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/CheckBox.h"

void CheckBoxButton::Awake() {
    if (button) Listen(button->onClick, [this] { Clicked(); });
}

// One listener runs the group's part first and the button's own after it, whatever order
// the group and its buttons woke in.
void CheckBoxButton::Clicked() {
    if (group) group->OffAll();
    On();
}

void CheckBoxButton::On() {
    for (GameObject* object : on)
        if (object) object->SetActive(true);
}

void CheckBoxButton::Off() {
    for (GameObject* object : on)
        if (object) object->SetActive(false);
}
