// The order of the first-run lesson and what moves it on: each step waits for the player's
// own action (a cue from the game) or a tap on its hint, and shows for at least a moment. The
// next step's action that comes while a step waits out its moment (the repair right after a
// completion) is kept for the next step, so its hint shows and then moves on by itself.
#pragma once

#include <cstdint>
#include <optional>

enum class LessonStep : int32_t { Swipe, Merge, Complete, Repair, Skip };
inline constexpr int32_t LESSON_STEP_COUNT = 5;

// "swipe", "merge", "complete", "repair", "skip": the names the scene data and the state dump use.
const char* LessonStepName(LessonStep step);
std::optional<LessonStep> LessonStepFromName(const char* name);

// What happened in the run that a step may be waiting for.
enum class LessonCue { BoardMoved, Merged, Completed, Repaired, WaveSkipped };

class LessonSteps {
public:
    // The least time a step shows before the player's action moves it on (a tap moves it at once).
    explicit LessonSteps(float minimumSeconds = 0) : minimumSeconds(minimumSeconds) {}

    bool Showing() const { return showing; }
    LessonStep Current() const { return step; }
    // Where the step stands in the lesson, from 1.
    int32_t Number() const { return static_cast<int32_t>(step) + 1; }

    // Starts again from the first step.
    void Begin();
    // The game tells what happened; it counts for the step that waits for it, or for the next
    // step once the current one has had its action.
    void Hear(LessonCue cue);
    // A tap on the hint: the next step at once. True when that ended the lesson.
    bool Tap();
    // The player skips the rest of the lesson.
    void Skip();
    // Real time passes; a step whose action came moves on once it has shown long enough.
    // True when that ended the lesson.
    bool Update(float realSeconds);

    // The cue that ends a step.
    static LessonCue CueOf(LessonStep step);

private:
    bool Advance();

    float minimumSeconds;
    LessonStep step = LessonStep::Swipe;
    bool showing = false;
    bool done = false;      // the current step's action came
    bool nextDone = false;  // and after it, the next step's
    float shown = 0;        // real seconds the current step has shown
};
