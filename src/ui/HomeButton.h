// The way home from the game: pressing it loads the title scene, by its name "Title". The
// pause popup's home control uses it; until that popup exists it sits on the game screen.
#pragma once

#include "platform/Component.h"

class Button;

class HomeButton : public Component {
public:
    static constexpr const char* HOME_SCENE = "Title";

    explicit HomeButton(Button* button) : button(button) {}

    void Awake() override;
    void GoHome();

private:
    Button* button;
};
