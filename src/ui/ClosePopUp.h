// A button that hides an object (usually its popup); SettingCloseButton also resumes the run.
#pragma once

#include "platform/Component.h"

class Button;
class GameObject;

class ClosePopUp : public Component {
public:
    ClosePopUp(Button* closeButton, GameObject* targetClose) : closeButton(closeButton), targetClose(targetClose) {}

    void Awake() override;
    virtual void Close();

protected:
    Button* closeButton;
    GameObject* targetClose;
};

class SettingCloseButton : public ClosePopUp {
public:
    using ClosePopUp::ClosePopUp;

    void Close() override;
};
