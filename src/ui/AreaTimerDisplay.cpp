/*
 * Drives a fill gauge from a per-frame routine that measures time from startTime, and ends through
 * EndTimer, whether time runs out or a caller stops it.
 */
#include "ui/AreaTimerDisplay.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"

void AreaTimerDisplay::DisplayTimer() {
    GetGameObject().SetActive(true);
    timerOn = true;
    StartRoutine(StartTimer());
}

Routine AreaTimerDisplay::StartTimer() {
    startTime = GetEngine().GetTime().time;
    timeNormalized = 0;
    while (true) {
        if (!(timeNormalized < 1)) {
            EndTimer();
            co_return;
        }
        // FasterTime moves startTime back: at 4 of 10 seconds, an amount of 2 makes this 6 and the
        // fill 0.6.
        const double elapsed = GetEngine().GetTime().time - startTime;
        // A duration of 0 (or less) is full at once.
        timeNormalized = duration > 0 ? static_cast<float>(elapsed / duration) : 1.0f;
        if (timerFillImage) timerFillImage->fillAmount = std::clamp(timeNormalized, 0.0f, 1.0f);
        co_await EndOfFrame{};
    }
}

void AreaTimerDisplay::EndTimer() {
    StopAllRoutines();
    // The flag is cleared before the event, so a listener calling EndTimer again does not report a
    // second end.
    const bool wasOn = timerOn;
    timerOn = false;
    if (wasOn) OnTimerEnd.Invoke();
    GetGameObject().SetActive(false);
}
