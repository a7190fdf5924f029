// A button that opens a popup; SettingButton also pauses the run.
#pragma once

#include "platform/Component.h"

class Button;
class PopupObject;

class PopupShowButton : public Component {
public:
    PopupShowButton(Button* button, PopupObject* popupObject) : button(button), popupObject(popupObject) {}

    void Awake() override;

protected:
    virtual void ShowPopup();

private:
    Button* button;
    PopupObject* popupObject;
};

class SettingButton : public PopupShowButton {
public:
    using PopupShowButton::PopupShowButton;

protected:
    void ShowPopup() override;
};
