// A text label. The drawing backend renders its text again only when SetText changes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Component.h"

class Label : public Component {
public:
    const std::string& Text() const { return text; }
    void SetText(std::string_view value) {
        if (value == text) return;
        text.assign(value);
        ++revision;
    }
    // Grows with every change of the text; renderers compare it to their cached one.
    uint32_t Revision() const { return revision; }

private:
    std::string text;
    uint32_t revision = 0;
};
