// The first-run lesson as the game scene's data gives it (`/lesson` of scenes/Game.json): the
// title, text and highlights of each step, the captions and text sizes, and how long a step
// shows at least. The elements it names live in the canvas under `Lesson`; checked at load.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/LessonSteps.h"

class JsonAsset;
struct CanvasLayout;

struct LessonStepLayout {
    std::string title;              // the big first line of the hint
    std::string text;               // the line under it
    std::vector<std::string> show;  // highlight elements under `Lesson` shown with this step
};

struct LessonLayout {
    // The canvas elements the lesson is built on (the buttons' names are the QA script's too).
    static constexpr const char* ROOT = "Lesson";
    static constexpr const char* BUBBLE = "LessonBubble";            // a button: a tap moves on
    static constexpr const char* TITLE = "LessonTitle";
    static constexpr const char* LINE = "LessonLine";
    static constexpr const char* COUNTER = "LessonCounter";
    static constexpr const char* NEXT_BUTTON = "LessonNextButton";
    static constexpr const char* SKIP_BUTTON = "LessonSkipButton";
    static constexpr const char* SKIP_CAPTION = "LessonSkipCaption";
    static constexpr const char* REPLAY_BUTTON = "LessonReplayButton";  // in the settings popup
    static constexpr const char* REPLAY_CAPTION = "LessonReplayCaption";

    float minimumSeconds = 1.2f;  // real seconds a step shows before the player's action ends it
    // The share of the maximum health a slime on a trap cannot take the player under while
    // the lesson shows in a run's first wave (0: no floor).
    float healthFloor = 0.7f;
    float titleSize = 64;         // canvas units
    float textSize = 46;
    std::string skipLabel = "SKIP";
    std::string replayLabel = "HOW TO PLAY";
    std::array<LessonStepLayout, LESSON_STEP_COUNT> steps;

    // Reads `pointer` of `asset`; throws AssetError naming the file and the field when a value
    // is missing or malformed, a step is missing or unknown, or an element it names is not in
    // `canvas` (a highlight must not catch the pointer: it may lie over the board).
    static LessonLayout FromJson(const JsonAsset& asset, const std::string& pointer, const CanvasLayout& canvas,
                                 const std::string& canvasPointer);
};
