// A label that shows one number of the game with a caption before it ("WAVE 3", "BEST 42",
// "70"): it reads the number every frame and renders new text only when the number changed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

class Label;

class NumberLabel : public Component {
public:
    // Writes the number to show into `number`; false while its source is absent (the label
    // then keeps what it shows). A plain function, called once a frame.
    using Reader = bool (*)(int32_t& number);

    NumberLabel(Label* label, std::string caption, Reader read)
        : label(label), caption(std::move(caption)), read(read) {}

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

    // Reads the number now and shows it if it changed.
    void Refresh();
    // The number the label shows; false before it has shown one.
    bool Shown(int32_t& number) const;
    const Label* Text() const { return label; }

    // The readers of the HUD and the title.
    static bool CurrentWave(int32_t& number);
    static bool CurrentHealth(int32_t& number);
    static bool BestSavedCount(int32_t& number);
    static bool RunPoints(int32_t& number);

private:
    Label* label;
    std::string caption;  // put before the number with a space; empty for the number alone
    Reader read;
    int32_t shown = 0;
    bool hasShown = false;
};
