// Named triggers over a ClipPlayer: each trigger name plays one clip of the player on the
// same object ("Walk" → the walking clip, "Die" → the death clip). Setting the trigger of
// the clip already playing leaves it running, so a per-frame caller can set its trigger
// every frame without restarting the clip. Allocates nothing after construction.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"

class ClipPlayer;

struct AnimatorTrigger {
    std::string trigger;  // the name callers set
    std::string clip;     // the name of a clip of the player
    bool restart = false; // true: setting it again plays the clip again from its start
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::vector<AnimatorTrigger> triggers) : triggers(std::move(triggers)) {}

    void Awake() override;

    // Plays the clip of that trigger. An unknown trigger writes one error line and changes
    // nothing; false then, true otherwise.
    bool SetTrigger(std::string_view trigger);
    // The trigger set last (empty before any), e.g. for tests and the state dump.
    std::string_view CurrentTrigger() const { return current ? std::string_view(current->trigger) : std::string_view{}; }
    const std::vector<AnimatorTrigger>& Triggers() const { return triggers; }
    void ResetTrigger() { current = nullptr; }

private:
    std::vector<AnimatorTrigger> triggers;
    const AnimatorTrigger* current = nullptr;
    ClipPlayer* player = nullptr;
};
