/*
 * Gathers pointer and key events into the state of the current frame, and translates between keys
 * and their names. BeginFrame drops the previous frame's events and edges, then replays the queued
 * ones through PushPointer and PushKey; held states carry over.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

struct KeyNameEntry {
    Key key;
    std::string_view name;
};

// Order matters where a key has several names: KeyName returns the first, so "Back" reads as
// Key::Escape but is written "Escape".
constexpr KeyNameEntry KEY_NAMES[] = {
    {Key::Escape, "Escape"}, {Key::Escape, "Esc"}, {Key::Escape, "Back"}, {Key::F11, "F11"},
    {Key::Left, "Left"},     {Key::Right, "Right"}, {Key::Up, "Up"},      {Key::Down, "Down"},
    {Key::W, "W"},           {Key::A, "A"},         {Key::S, "S"},        {Key::D, "D"},
    {Key::Space, "Space"},   {Key::Enter, "Enter"}, {Key::Enter, "Return"},
    {Key::Tab, "Tab"},       {Key::Shift, "Shift"},  {Key::O, "O"},        {Key::E, "E"},
    {Key::Q, "Q"},
};

// The size test comes first because std::equal reads as many characters of b as a has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const auto& entry : KEY_NAMES)
        if (EqualsIgnoringCase(entry.name, name)) return entry.key;
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    for (const auto& entry : KEY_NAMES)
        if (entry.key == key) return entry.name;
    return "Unknown";
}

void Input::PushPointer(PointerEvent event) {
    pointerEvents.push_back(event);
    pointerPosition = event.position;
    if (event.type == PointerEvent::Type::Down) pointerHeld = true;
    if (event.type == PointerEvent::Type::Up) pointerHeld = false;
}

// Edges come from changes of held, so a repeated down is no new press. Down and up within one
// frame set both flags and leave the key not held.
void Input::PushKey(Key key, bool down) {
    if (key == Key::Unknown || key == Key::Count) return;
    const std::size_t i = Index(key);
    if (down && !held[i]) pressedThisFrame[i] = true;
    if (!down && held[i]) releasedThisFrame[i] = true;
    held[i] = down;
}

void Input::BeginFrame() {
    pointerEvents.clear();
    pressedThisFrame.fill(false);
    releasedThisFrame.fill(false);
    // Runs after the clearing above, which would otherwise wipe these events.
    for (const PointerEvent& event : queuedPointers) PushPointer(event);
    for (const KeyChange& change : queuedKeys) PushKey(change.key, change.down);
    queuedPointers.clear();
    queuedKeys.clear();
}
