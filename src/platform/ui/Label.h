// A UI text label over its RectTransform. The backend renders the text to a texture only when
// the text or the font size changes (`Revision`); the colour is applied when drawing, so a
// colour change costs nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

enum class TextAlign { Left, Center, Right };

class Label : public Graphic {
public:
    Label() : Graphic(DrawKind::Label) { raycastTarget = false; }

    const std::string& Text() const { return text; }
    void SetText(std::string_view value) {
        if (value == text) return;
        // Clear and append (assign makes the optimiser warn of an overlap it cannot rule out);
        // a part of the label's own text is copied out first.
        const bool own = value.data() >= text.data() && value.data() < text.data() + text.size();
        if (own) {
            text = std::string(value);
        } else {
            text.clear();
            text.append(value.data(), value.size());
        }
        ++revision;
    }

    float FontSize() const { return fontSize; }
    void SetFontSize(float value) {
        if (value == fontSize) return;
        fontSize = value;
        ++revision;
    }
    bool Bold() const { return bold; }
    void SetBold(bool value) {
        if (value == bold) return;
        bold = value;
        ++revision;
    }

    TextAlign align = TextAlign::Center;
    bool outline = false;          // a dark outline under the text, for text over pictures

    // Grows with every change of what the text texture shows; renderers compare it to theirs.
    uint32_t Revision() const { return revision; }

private:
    std::string text;
    float fontSize = 48;           // canvas units
    bool bold = false;
    uint32_t revision = 0;
};
