/*
 * Steps through the cat's moods in a loop. Start enters the first, Update enters the next once its
 * time has come, and Enter sets the deadline and fires the trigger.
 */
#include "effects/CatMoodCycle.h"

#include "effects/CatAppearance.h"
#include "platform/Engine.h"

void CatMoodCycle::Start() {
    if (!steps.empty()) Enter(0);
}

void CatMoodCycle::Update() {
    if (steps.empty() || GetEngine().GetTime().time < nextAt) return;
    Enter((current + 1) % steps.size());
}

void CatMoodCycle::Enter(std::size_t step) {
    current = step;
    const CatMoodStep& mood = steps[step];
    // Counted from the present time; a length of zero or less becomes 0.1 seconds.
    nextAt = GetEngine().GetTime().time + (mood.seconds > 0 ? mood.seconds : 0.1f);
    if (!cat) return;
    // A trigger that is neither touch nor sleep counts as idle.
    if (mood.trigger == cat->touch)
        cat->TouchAnimation();
    else if (mood.trigger == cat->sleep)
        cat->SleepAnimation();
    else
        cat->IdleAnimation();
}
