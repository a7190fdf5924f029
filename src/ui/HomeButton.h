// The HUD's way home from the game. With the play setting keepRun (a window whose runs are
// kept in the archive) the run under way is kept: the application ends the session as at a
// quit, and the title it shows next offers Continue, which hands the run back paused. The
// button then changes nothing in the game, in play or in a replay of it. Otherwise it ends the
// run as left and loads the title scene, by its name "Title".
#pragma once

#include <functional>

#include "platform/Component.h"

class Button;

class HomeButton : public Component {
public:
    static constexpr const char* HOME_SCENE = "Title";
    // Set by the application while keepRun holds: it takes the player to the title with the
    // run kept.
    static inline thread_local std::function<void()> onKeepRun;

    explicit HomeButton(Button* button) : button(button) {}

    void Awake() override;
    void GoHome();

private:
    Button* button;
};
