// The first-run lesson over the game screen: a hint strip under the board and highlights that
// teach the run in five steps, each ended by the player's own action or a tap on the hint.
// It never pauses the run, but it keeps the lane calm: while it shows in a run's first wave,
// the slimes walk as ever and a slime on a trap still costs health, yet no more than the
// layout's share (a health floor), so a new player learns the board without losing the run.
// Finishing or skipping it is stored.
#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"
#include "ui/LessonSteps.h"

class Button;
class FlexibleTrapFixer;
class GameObject;
class Label;
class MergeBoard;
class Player;
class Preferences;
class UIManager;
class WaveController;
struct LessonLayout;

class Lesson : public Component {
public:
    static inline thread_local Lesson* Instance = nullptr;

    struct Fields {
        const LessonLayout* layout = nullptr;
        GameObject* root = nullptr;  // shown while the lesson shows
        Label* title = nullptr;
        Label* text = nullptr;
        Label* counter = nullptr;    // "1/5"
        Button* bubble = nullptr;    // a tap on the hint moves on
        Button* next = nullptr;
        Button* skip = nullptr;
        Button* replay = nullptr;    // the settings popup's "HOW TO PLAY": from the first step again
        std::array<std::vector<GameObject*>, LESSON_STEP_COUNT> highlights;
        // Where the player's actions come from (any may be absent).
        MergeBoard* board = nullptr;
        FlexibleTrapFixer* fixer = nullptr;
        WaveController* waves = nullptr;
        // Whose health the lesson's floor holds in the first wave (absent: none is held).
        Player* player = nullptr;
        // While the pause popup or the end popup is open, the strip is hidden: it would stand
        // over the popup and its buttons would take the popup's clicks.
        const UIManager* ui = nullptr;
    };
    explicit Lesson(Fields fields);

    void Awake() override;
    void Start() override;
    void Update() override;

    // Whether a player's game shows the lesson now: the play setting is on and the lesson was
    // neither finished nor skipped (preference "LessonDone" not 1).
    static bool Wanted(const Preferences& preferences);

    // Shows the lesson from its first step (the replay, or the start of a first run).
    void Begin();
    // The player skips the rest: hidden and stored as done.
    void SkipLesson();
    // The play setting changed (the QA command): on shows the lesson if it is wanted and not
    // showing; off hides it without storing anything.
    void SettingChanged();

    bool Showing() const { return steps.Showing(); }
    LessonStep Step() const { return steps.Current(); }
    // The current step's name, or nullptr when no lesson shows.
    const char* StepName() const;

private:
    void Hear(LessonCue cue) { steps.Hear(cue); }
    void Tap();
    void Finish();
    void ShowStep();
    void HoldHealth();

    Fields fields;
    LessonSteps steps;
    bool Covered() const;
    int32_t shownStep = -1;  // the step the view shows, -1 when hidden
    bool shownCovered = false;  // hidden under an open popup
};
