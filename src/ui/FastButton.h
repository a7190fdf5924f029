// The HUD's ×2 toggle: pressing it switches the player's fast-forward, and the button is lit
// (its colour and its caption's) while the fast-forward is on.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class Button;
class Image;
class Label;

class FastButton : public Component {
public:
    struct Fields {
        Button* button = nullptr;
        Image* image = nullptr;   // the button's face
        Label* caption = nullptr;  // "×2"
    };
    // The looks: off like the other round buttons, on lit up.
    static constexpr Rgba OFF_COLOR{0.96f, 0.62f, 0.26f, 1};
    static constexpr Rgba ON_COLOR{0.45f, 0.85f, 0.35f, 1};
    static constexpr Rgba OFF_CAPTION{1, 1, 1, 1};
    static constexpr Rgba ON_CAPTION{1, 0.97f, 0.6f, 1};

    explicit FastButton(Fields fields) : fields(fields) {}

    void Awake() override;
    void Start() override;

    // The button shows the fast-forward on.
    bool Lit() const { return lit; }

private:
    void ShowState();

    Fields fields;
    bool lit = false;
};
