// The play settings that go beyond the board's classic rules: the first-run lesson, swipe
// buffering, the frozen board's rescue and the run's points. A player's game reads them from the preferences,
// where each is on unless stored as 0; a QA script, the unit tests and anything else that
// does not ask starts with every one off (the classic game), so a scenario keeps its meaning
// unless it turns a setting on (`lesson on`, `buffer on`, `rescue on`, `points on`).
#pragma once

class Preferences;

struct PlaySettings {
    bool lesson = false;  // the first-run lesson shows while "LessonDone" is not 1
    bool buffer = false;  // a swipe made while the board cannot take it is carried out after
    bool rescue = false;  // a frozen board offers the player a way out
    bool points = false;  // merges, completions and repairs earn points, shown on the HUD

    static constexpr const char* LESSON_KEY = "Lesson";        // 0: never show the lesson
    static constexpr const char* LESSON_DONE_KEY = "LessonDone";  // 1: the lesson was finished or skipped
    static constexpr const char* BUFFER_KEY = "SwipeBuffer";   // 0: swipes during the wait are dropped
    static constexpr const char* RESCUE_KEY = "BoardRescue";   // 0: a frozen board stays frozen
    static constexpr const char* POINTS_KEY = "Points";        // 0: no points are counted or shown

    // A player's settings: each on unless the preferences hold 0 for it.
    static PlaySettings FromPreferences(const Preferences& preferences);
    // The classic game: every setting off.
    static constexpr PlaySettings Classic() { return {}; }

    // The settings of the game that runs on this thread (one engine per thread). Set once at
    // start-up by the executable or the simulator; QA commands and the settings popup change it.
    static thread_local PlaySettings Current;
};

inline thread_local PlaySettings PlaySettings::Current{};
