// The player's gestures as the QA layer makes them: each goes through the same input path as
// a finger, so the game's own gates decide what it does. Used by the QA script and the bot.
#pragma once

#include <optional>
#include <string_view>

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

}  // namespace QaActions
