/*
 * Drives a lesson through its steps in enum order. Hear only records cues as flags; Update moves
 * on once the step's cue has come and its minimum time has passed, while Tap needs neither, and
 * both go through Advance. Hear, Tap and Update do nothing until Begin has set showing, or after
 * Skip or the last step has cleared it.
 */
#include "ui/LessonSteps.h"

#include <cstring>

namespace {

constexpr const char* NAMES[LESSON_STEP_COUNT] = {"swipe", "merge", "complete", "repair", "skip"};

}  // namespace

const char* LessonStepName(LessonStep step) {
    const auto index = static_cast<int32_t>(step);
    return index >= 0 && index < LESSON_STEP_COUNT ? NAMES[index] : "";
}

std::optional<LessonStep> LessonStepFromName(const char* name) {
    for (int32_t i = 0; i < LESSON_STEP_COUNT; ++i)
        if (name && std::strcmp(name, NAMES[i]) == 0) return static_cast<LessonStep>(i);
    return std::nullopt;
}

LessonCue LessonSteps::CueOf(LessonStep step) {
    switch (step) {
        case LessonStep::Swipe: return LessonCue::BoardMoved;
        case LessonStep::Merge: return LessonCue::Merged;
        case LessonStep::Complete: return LessonCue::Completed;
        case LessonStep::Repair: return LessonCue::Repaired;
        case LessonStep::Skip: return LessonCue::WaveSkipped;
    }
    return LessonCue::BoardMoved;
}

void LessonSteps::Begin() {
    step = LessonStep::Swipe;
    showing = true;
    done = false;
    nextDone = false;
    shown = 0;
}

void LessonSteps::Hear(LessonCue cue) {
    if (!showing) return;
    // With a minimum of 2 s, Completed sets done at the Complete step and a Repaired 0.5 s later
    // sets nextDone. The Skip test keeps the step + 1 cast inside the enum.
    if (cue == CueOf(step)) done = true;
    else if (done && step != LessonStep::Skip && cue == CueOf(static_cast<LessonStep>(static_cast<int32_t>(step) + 1)))
        nextDone = true;
}

bool LessonSteps::Tap() { return showing && Advance(); }

void LessonSteps::Skip() { showing = false; }

bool LessonSteps::Update(float realSeconds) {
    if (!showing) return false;
    shown += realSeconds;
    return done && shown >= minimumSeconds && Advance();
}

bool LessonSteps::Advance() {
    // The early cue must be handed over before nextDone is cleared, or the next step would wait
    // for an action already made.
    done = nextDone;
    nextDone = false;
    shown = 0;
    if (step == LessonStep::Skip) {
        showing = false;
        return true;
    }
    step = static_cast<LessonStep>(static_cast<int32_t>(step) + 1);
    return false;
}
