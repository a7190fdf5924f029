// A player of human pace around the board bot: at most a given number of swipes a second, a
// moment of reaction after the board becomes ready before each swipe, and a share of swipes
// made at random instead of the bot's choice. All its randomness comes from a generator of
// its own seeded by the caller, so a game is the same for the same seed.
#pragma once

#include <atomic>
#include <cstdint>

#include "app/BoardBot.h"
#include "platform/Random.h"

class Engine;

class PacedPlayer {
public:
    struct Style {
        double pace = 1.0;      // the most swipes a game second (> 0)
        double error = 0.0;     // the share of swipes in a random direction, 0 to 1
        double reaction = 0.25; // mean game seconds between the board becoming ready and the swipe
    };

    // Each reaction is drawn uniformly from this share of the mean either side of it.
    static constexpr double REACTION_SPREAD = 0.4;

    PacedPlayer(Style style, uint64_t seed);

    // Looks at the game; meant to be called every frame. When the game is Playing and the
    // board has been ready (or the rescue offered) for the drawn reaction time, and the last
    // swipe is at least 1 / pace ago, it swipes (or taps SHAKE, or with the aim on taps a trap
    // as the bot aims: a tap is paced as a swipe is) and tells that it acted.
    bool Act(Engine& engine);
    // Plays for `frames` fixed frames, acting whenever it may. Stops early once `stop` reads
    // true (a quit signal).
    void Play(Engine& engine, long long frames, const std::atomic<bool>* stop = nullptr);

    const Style& GetStyle() const { return style; }
    int32_t Swipes() const { return swipes; }
    int32_t RandomSwipes() const { return randomSwipes; }
    int32_t Rescues() const { return rescues; }
    int32_t AimTaps() const { return aimTaps; }

private:
    double DrawReaction();

    Style style;
    BoardBot bot;  // chooses the swipes that are not random
    Random random;
    double readySince = -1;  // game time the board was first seen ready since the last act; < 0: not ready
    double reaction = 0;     // the reaction drawn for the coming act
    double lastAct = -1e9;   // game time of the last swipe or tap
    int32_t swipes = 0;
    int32_t randomSwipes = 0;
    int32_t rescues = 0;
    int32_t aimTaps = 0;
};
