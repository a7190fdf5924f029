// The player's comfort settings: reduced motion, the text size and keeping the ×2 from run to
// run. They change what is drawn, or at what speed a run starts, never the rules: reduced
// motion and the text size touch only the presentation (platform/Presentation.h), so a run's
// state hash is the same with them. A player's game reads them from the preferences; a QA
// script, the unit tests and the simulator start as the classic game (all off, text at 100 %)
// and a script turns one on with `reducemotion on`, `textsize 130` or `keepfast on`.
#pragma once

#include <array>
#include <cstdint>

class Engine;
class Preferences;

struct ComfortSettings {
    bool reduceMotion = false;  // no shakes or pulses, quicker UI moves
    int32_t textSize = 100;     // every label's size, in percent of its laid-out size
    bool keepFast = false;      // the ×2 stays as the player left it, across runs and sessions

    static constexpr std::array<int32_t, 3> TEXT_SIZES = {100, 115, 130};
    static constexpr const char* REDUCE_MOTION_KEY = "ReduceMotion";  // 1: reduced motion
    static constexpr const char* TEXT_SIZE_KEY = "TextSize";          // 100, 115 or 130
    static constexpr const char* KEEP_FAST_KEY = "KeepFast";          // 0: every run starts at ×1
    static constexpr const char* FAST_KEY = "Fast";                   // 1: the ×2 was left on

    // A player's settings: reduced motion only when stored as 1, the stored text size (100 %
    // when none or another number is stored), the ×2 kept unless stored as 0.
    static ComfortSettings FromPreferences(const Preferences& preferences);
    static constexpr ComfortSettings Classic() { return {}; }

    static bool IsTextSize(int32_t percent);
    // The size after `percent` in TEXT_SIZES, round to the first.
    static int32_t NextTextSize(int32_t percent);

    // Hands reduced motion and the text size to the engine's drawing, tweens and clips.
    void Present(Engine& engine) const;

    // The settings popup's switches: the running game's setting changes, is presented, and is
    // stored in the preferences, written at once.
    static void SetReduceMotion(Engine& engine, bool on);
    static void SetTextSize(Engine& engine, int32_t percent);
    static void SetKeepFast(Engine& engine, bool on);

    // The settings of the game that runs on this thread (one engine per thread), set at
    // start-up by the executable; QA commands and the settings popup change it.
    static thread_local ComfortSettings Current;
};

inline thread_local ComfortSettings ComfortSettings::Current{};
