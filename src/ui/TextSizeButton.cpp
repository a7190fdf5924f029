#include "ui/TextSizeButton.h"

#include <charconv>
#include <string_view>

#include "core/ComfortSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

void TextSizeButton::Awake() {
    if (button)
        Listen(button->onClick, [this] {
            ComfortSettings::SetTextSize(GetEngine(), ComfortSettings::NextTextSize(ComfortSettings::Current.textSize));
            Show();
        });
}

void TextSizeButton::OnEnable() { Show(); }

// The label is set again only when the size changed (SetText ignores the same text).
void TextSizeButton::Show() {
    if (!caption) return;
    char buffer[16];
    char* end = std::to_chars(buffer, buffer + 8, ComfortSettings::Current.textSize).ptr;
    *end++ = '%';
    caption->SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}
