/*
 * Links the buttons to this group, so that a click on one can switch them all off first.
 */
#include "ui/CheckBox.h"

#include "ui/CheckBoxButton.h"

void CheckBox::Awake() {
    for (CheckBoxButton* box : boxButtons)
        if (box) box->JoinGroup(this);
}

void CheckBox::OffAll() {
    for (CheckBoxButton* box : boxButtons)
        if (box) box->Off();
}
