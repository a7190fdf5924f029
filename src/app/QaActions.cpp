/*
 * Plays a person's gestures into the game by queueing pointer events and stepping fixed frames.
 * Each gesture first finds its target in the scene, then sends the press and the release in
 * separate frames; true means the events were queued, not that the game did anything with them.
 * The direction names and ReadPad only turn words into values and do not touch the engine.
 */
#include "app/QaActions.h"

#include <cmath>

#include "app/QaVerbs.h"

#include "board/BlockSlideControlPad.h"
#include "board/BoardRescue.h"
#include "board/MergeBoard.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "traps/TrapAim.h"

namespace QaActions {

namespace {

// A swipe's movement on the screen (origin bottom-left, y up), long enough to read clearly.
Vec2 SwipeMovement(SwipeDirection direction) {
    constexpr float LENGTH = 80;
    switch (direction) {
        case SwipeDirection::Left: return {-LENGTH, 0};
        case SwipeDirection::Right: return {LENGTH, 0};
        case SwipeDirection::Up: return {0, LENGTH};
        case SwipeDirection::Down: return {0, -LENGTH};
    }
    return {};
}

}  // namespace

// Names match exactly: "Left" with a capital gives nullopt.
std::optional<SwipeDirection> SwipeDirectionFromName(std::string_view name) {
    if (name == "left") return SwipeDirection::Left;
    if (name == "right") return SwipeDirection::Right;
    if (name == "up") return SwipeDirection::Up;
    if (name == "down") return SwipeDirection::Down;
    return std::nullopt;
}

std::string_view SwipeDirectionName(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left: return "left";
        case SwipeDirection::Right: return "right";
        case SwipeDirection::Up: return "up";
        case SwipeDirection::Down: return "down";
    }
    return "?";
}

bool Swipe(Engine& engine, SwipeDirection direction) {
    auto* pad = engine.FindComponent<BlockSlideControlPad>();
    const auto* rect = pad ? pad->GetGameObject().GetComponent<RectTransform>() : nullptr;
    // Checked before anything is queued, so a refused swipe leaves the input and the frame count
    // alone.
    if (!rect) return false;
    const Vec2 from = rect->ScreenRect().Center();
    const Vec2 to = from + SwipeMovement(direction);
    const auto step = [&engine] {
        // When a quit is requested during the first frame, the second is not stepped and Swipe
        // still returns true. Callers that count frames should read frameCount, as
        // PacedPlayer::Play does.
        if (!engine.QuitRequested()) engine.StepFixed();
    };
    engine.GetInput().QueuePointer({PointerEvent::Type::Down, from, 1});
    step();
    engine.GetInput().QueuePointer({PointerEvent::Type::Move, to, 1});
    engine.GetInput().QueuePointer({PointerEvent::Type::Up, to, 1});
    step();
    return true;
}

bool TapRescue(Engine& engine) {
    const auto* rescue = engine.FindComponent<BoardRescue>();
    const Button* button = rescue ? rescue->RescueButton() : nullptr;
    if (!button) return false;
    const auto step = [&engine] {
        if (!engine.QuitRequested()) engine.StepFixed();
    };
    // An offer the board has made but the button does not show yet gets one frame to appear, which
    // makes the tap three frames long instead of two.
    if (!rescue->Shown() && MergeBoard::Instance && MergeBoard::Instance->RescueOffered()) step();
    const auto* rect = button->GetGameObject().GetComponent<RectTransform>();
    // Shown is asked again after that extra frame, so false here means that no tap was sent, not
    // that no frame passed.
    if (!rescue->Shown() || !rect) return false;
    const Vec2 at = rect->ScreenRect().Center();
    engine.GetInput().QueuePointer({PointerEvent::Type::Down, at, 1});
    step();
    engine.GetInput().QueuePointer({PointerEvent::Type::Up, at, 1});
    step();
    return true;
}

bool TapTrap(Engine& engine, Vec3i cell) {
    const TrapAim* aim = TrapAim::Instance;
    if (!aim) return false;
    // The point is taken once, before the first frame, so press and release land on the same spot
    // even if the view moves between them. Whether the cell holds a trap is not checked here.
    const Vec2 at = aim->ScreenPointOf(cell);
    const auto step = [&engine] {
        if (!engine.QuitRequested()) engine.StepFixed();
    };
    engine.GetInput().QueuePointer({PointerEvent::Type::Down, at, 1});
    step();
    engine.GetInput().QueuePointer({PointerEvent::Type::Up, at, 1});
    step();
    return true;
}

}  // namespace QaActions

namespace QaActions {

// `words` must hold at least one word, as words[0] is read at once. `command` is written only when
// the words read, and fields of other kinds keep their values: a stick command leaves `button`
// alone.
std::string ReadPad(const std::vector<std::string>& words, PadCommand& command) {
    struct Named {
        std::string_view word;
        PadButton button;
    };
    constexpr Named BUTTONS[] = {{"a", PadButton::A},       {"b", PadButton::B},       {"start", PadButton::Start},
                                 {"up", PadButton::Up},     {"down", PadButton::Down}, {"left", PadButton::Left},
                                 {"right", PadButton::Right}, {"back", PadButton::Back}};
    const std::string& what = words[0];
    const std::size_t arguments = words.size() - 1;
    if (what == "connect" || what == "disconnect") {
        if (arguments != 0) return "'pad " + what + "' takes no more words";
        command.kind = what == "connect" ? PadCommand::Kind::Connect : PadCommand::Kind::Disconnect;
        return {};
    }
    if (what == "button") {
        if (arguments != 1) return "expected 'pad button a|b|start|up|down|left|right|back'";
        for (const Named& named : BUTTONS)
            if (named.word == words[1]) {
                command.kind = PadCommand::Kind::Button;
                command.button = named.button;
                return {};
            }
        return "expected a, b, start, up, down, left, right or back, got '" + QaVerbs::Echo(words[1]) + "'";
    }
    if (what == "stick") {
        if (arguments != 2) return "expected 'pad stick X Y'";
        // Both axes are read before `command` is touched: in "stick 0.5 2" the 2 is refused and
        // the 0.5 is not kept. The ends -1 and 1 pass.
        double at[2] = {};
        for (std::size_t i = 0; i < 2; ++i)
            if (!QaVerbs::ParseDouble(words[i + 1], at[i]) || std::fabs(at[i]) > 1)
                return "expected a stick position from -1 to 1, got '" + QaVerbs::Echo(words[i + 1]) + "'";
        command.kind = PadCommand::Kind::Stick;
        command.x = static_cast<float>(at[0]);
        command.y = static_cast<float>(at[1]);
        return {};
    }
    return "expected connect, disconnect, button or stick, got '" + QaVerbs::Echo(what) + "'";
}

}  // namespace QaActions
