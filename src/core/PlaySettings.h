// The play settings that go beyond the board's classic rules: the first-run lesson, swipe
// buffering, the frozen board's rescue, aiming completed blocks at traps, matched repairs, the
// next block's preview, the difficulty curve and the run's points. A player's game reads them
// from the preferences, where each is on unless stored as 0; a QA script, the unit tests and
// anything else that does not ask starts with every one off (the classic game), so a scenario
// keeps its meaning unless it turns a setting on (`lesson on`, `buffer on`, `rescue on`,
// `aim on`, `match on`, `preview on`, `curve on`, `points on`).
#pragma once

class Preferences;

struct PlaySettings {
    bool lesson = false;  // the first-run lesson shows while "LessonDone" is not 1
    bool buffer = false;  // a swipe made while the board cannot take it is carried out after
    bool rescue = false;  // a frozen board offers the player a way out
    bool aim = false;     // a tap on a trap sends the next completed block there
    bool match = false;   // a completed block keeps its element; a repair of its own element heals
    bool preview = false; // the next block's element is drawn a spawn ahead and shown beside the board
    bool curve = false;   // the difficulty follows the player's pace (GameData.json "curve")
    bool keepRun = false; // the HUD's home keeps the run for the title's Continue (a window with an archive)
    bool points = false;  // merges, completions and repairs earn points, shown on the HUD

    static constexpr const char* LESSON_KEY = "Lesson";        // 0: never show the lesson
    static constexpr const char* LESSON_DONE_KEY = "LessonDone";  // 1: the lesson was finished or skipped
    static constexpr const char* BUFFER_KEY = "SwipeBuffer";   // 0: swipes during the wait are dropped
    static constexpr const char* RESCUE_KEY = "BoardRescue";   // 0: a frozen board stays frozen
    static constexpr const char* AIM_KEY = "TrapAim";          // 0: completed blocks pick their traps by themselves
    static constexpr const char* MATCH_KEY = "MatchedRepair";  // 0: a completed block has no element
    static constexpr const char* PREVIEW_KEY = "NextBlock";    // 0: no preview of the next block
    static constexpr const char* CURVE_KEY = "Curve";          // 0: the classic lane's difficulty
    static constexpr const char* KEEP_RUN_KEY = "HomeKeepsRun"; // 0: the HUD's home ends the run as left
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
