#include "ui/Lesson.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "board/MergeBoard.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "scenes/LessonLayout.h"
#include "traps/FlexibleTrapFixer.h"
#include "ui/EndPopup.h"
#include "ui/PopupObject.h"
#include "ui/UIManager.h"

// The steps read this->fields, because the parameter of the same name has been moved from. This
// needs fields to stay declared before steps.
Lesson::Lesson(Fields fields)
    : fields(std::move(fields)), steps(this->fields.layout ? this->fields.layout->minimumSeconds : 0) {}

bool Lesson::Wanted(const Preferences& preferences) {
    return PlaySettings::Current.lesson && preferences.GetInt(PlaySettings::LESSON_DONE_KEY, 0) != 1;
}

void Lesson::Awake() {
    RegisterInstance(Instance);
    if (fields.bubble) Listen(fields.bubble->onClick, [this] { Tap(); });
    if (fields.next) Listen(fields.next->onClick, [this] { Tap(); });
    if (fields.skip) Listen(fields.skip->onClick, [this] { SkipLesson(); });
    // Begin does not ask Wanted, so a replay works after the lesson is stored as done.
    if (fields.replay) Listen(fields.replay->onClick, [this] { Begin(); });
    if (fields.board) {
        // A cue only informs the steps. The view catches up at the next ShowStep, which Update
        // runs each frame.
        Listen(fields.board->OnMoved, [this] { Hear(LessonCue::BoardMoved); });
        Listen(fields.board->OnMerged, [this] { Hear(LessonCue::Merged); });
        Listen(fields.board->OnCompleted, [this] { Hear(LessonCue::Completed); });
    }
    if (fields.fixer) Listen(fields.fixer->OnRepair, [this] { Hear(LessonCue::Repaired); });
    if (fields.waves) Listen(fields.waves->OnWaveSkipped, [this] { Hear(LessonCue::WaveSkipped); });
}

void Lesson::Start() {
    if (Wanted(GetEngine().GetPreferences())) Begin();
    else ShowStep();
}

void Lesson::Update() {
    // Unscaled time keeps the steps' clock at the same pace when the game runs fast or slow.
    if (steps.Update(static_cast<float>(GetEngine().GetTime().unscaledDeltaTime))) Finish();
    ShowStep();
}

void Lesson::Begin() {
    steps.Begin();
    ShowStep();
}

void Lesson::Tap() {
    if (steps.Tap()) Finish();
    ShowStep();
}

void Lesson::SkipLesson() {
    // With no lesson on show there is nothing to skip, and it must not be stored as done.
    if (!steps.Showing()) return;
    steps.Skip();
    Finish();
    ShowStep();
}

void Lesson::SettingChanged() {
    // Calls the steps directly, since SkipLesson would also store the lesson as done.
    if (!PlaySettings::Current.lesson) steps.Skip();
    else if (!steps.Showing() && Wanted(GetEngine().GetPreferences())) steps.Begin();
    ShowStep();
}

// Done for good: the next run shows no lesson.
void Lesson::Finish() {
    // Only stores the mark; the callers redraw with ShowStep afterwards.
    Preferences& preferences = GetEngine().GetPreferences();
    preferences.SetInt(PlaySettings::LESSON_DONE_KEY, 1);
    preferences.Flush();
}

const char* Lesson::StepName() const { return steps.Showing() ? LessonStepName(steps.Current()) : nullptr; }

// The pause popup and the end popup stand where the strip is. The settings popup does not hide
// it: its "HOW TO PLAY" starts the lesson as it closes, in the same click.
bool Lesson::Covered() const {
    if (!fields.ui) return false;
    const UIManager::Fields& popups = fields.ui->Parts();
    if (popups.pausePopup && popups.pausePopup->IsOpen()) return true;
    return popups.EndUI && popups.EndUI->GetGameObject().ActiveSelf();
}

// The first wave of a run costs at most the layout's share of health while the lesson shows:
// a new player reads the hints and learns the board while the slimes walk, and the run goes
// on. Only the first wave, so a lesson replayed later in a run (or shown to the bot for a
// whole game) protects nothing the classic game would not.
void Lesson::HoldHealth() {
    Player* player = fields.player;
    if (!player || !fields.layout) return;
    const bool held = steps.Showing() && fields.waves && fields.waves->Wave() <= 1;
    const float share = fields.layout->healthFloor;
    player->SetHealthFloor(held ? static_cast<int32_t>(std::ceil(share * static_cast<float>(player->MaxHealth()))) : 0);
}

// The view follows the step; labels and highlights change only when the step does.
void Lesson::ShowStep() {
    HoldHealth();
    const int32_t wanted = steps.Showing() ? static_cast<int32_t>(steps.Current()) : -1;
    const bool covered = Covered();
    if (wanted == shownStep && covered == shownCovered) return;
    const bool stepChanged = wanted != shownStep;
    shownStep = wanted;
    shownCovered = covered;
    if (!stepChanged) {
        if (fields.root) fields.root->SetActive(wanted >= 0 && !covered);
        return;
    }
    for (const auto& list : fields.highlights)
        for (GameObject* highlight : list)
            if (highlight) highlight->SetActive(false);
    if (fields.root) fields.root->SetActive(wanted >= 0 && !covered);
    if (wanted < 0 || !fields.layout) return;
    const auto index = static_cast<std::size_t>(wanted);
    const LessonStepLayout& step = fields.layout->steps[index];
    if (fields.title) fields.title->SetText(step.title);
    if (fields.text) fields.text->SetText(step.text);
    if (fields.counter) {
        char buffer[16];
        char* end = std::to_chars(buffer, buffer + 8, steps.Number()).ptr;
        *end++ = '/';
        end = std::to_chars(end, buffer + sizeof buffer, LESSON_STEP_COUNT).ptr;
        fields.counter->SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }
    for (GameObject* highlight : fields.highlights[index])
        if (highlight) highlight->SetActive(true);
}
