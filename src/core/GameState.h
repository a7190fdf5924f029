// The run's state, consulted by every component of the game scene before it acts.
#pragma once

#include <cstdint>
#include <string_view>

enum class GameState : int32_t {
    Waiting = 0,  // before the controller has started the run
    Start = 1,    // declared; nothing sets it
    Playing = 2,  // swipes, slimes, spawning and repairs act only now
    Pause = 3,    // the settings popup is open, or the pause between two waves runs
    End = 4,      // health ran out; the end popup is shown
};

constexpr std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::Waiting: return "Waiting";
        case GameState::Start: return "Start";
        case GameState::Playing: return "Playing";
        case GameState::Pause: return "Pause";
        case GameState::End: return "End";
    }
    return "Waiting";
}
