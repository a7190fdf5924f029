// The player's gestures as the QA layer makes them: each goes through the same input path as
// a finger, so the game's own gates decide what it does. Used by the QA script and the bot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/math/Math.h"

class Engine;

namespace QaActions {

enum class SwipeDirection { Left, Right, Up, Down };

std::optional<SwipeDirection> SwipeDirectionFromName(std::string_view name);
std::string_view SwipeDirectionName(SwipeDirection direction);

// A finger down on the board's centre, a frame, then a move of 80 pixels along the direction
// and up there, a frame (2 frames in all). False, with no frame stepped, in a scene without a
// board.
bool Swipe(Engine& engine, SwipeDirection direction);

// A finger tap on the board's SHAKE button, as a player presses it: when the offer is not
// drawn yet (the board froze in this frame's last step), one frame first; then down on the
// button's centre, a frame, up there, a frame. False, with no tap, when the scene has no
// rescue or its offer does not show; the board's rule decides what the tap does.
bool TapRescue(Engine& engine);

// A finger tap on the lane's trap cell, as a player aims: down on the cell's centre on the
// screen (through the main camera), a frame, up there, a frame (2 frames). False, with no
// tap, in a scene without the trap aim; the aim's rule decides what the tap does.
bool TapTrap(Engine& engine, Vec3i cell);

// The scripted game controller (`pad connect|disconnect`, `pad button NAME`, `pad stick X Y`):
// what a `pad` command's words ask for.
struct PadCommand {
    enum class Kind { Connect, Disconnect, Button, Stick };
    Kind kind = Kind::Connect;
    PadButton button = PadButton::A;
    float x = 0, y = 0;  // Stick: -1..1, right and up positive
};
// Reads the words after `pad`: empty when they read, else what is wrong with them.
std::string ReadPad(const std::vector<std::string>& words, PadCommand& command);

}  // namespace QaActions
