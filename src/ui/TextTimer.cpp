/*
 * Runs a countdown as a coroutine that works out the time left from the clock's start value each
 * frame, so rounding does not build up over frames. EndTimer stops the routines, reports the end
 * if a timer was running and clears the text.
 */
#include "ui/TextTimer.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/ui/Label.h"

std::string_view TextTimer::Format(float seconds, char (&out)[32]) {
    const float shown = seconds > 0 ? seconds : 0.0f;
    const float minutes = std::floor(shown / 60.0f);
    // Rounded down before printing because %.0f rounds to nearest: 59.6 would otherwise show as
    // "0:60" instead of "0:59".
    const float rest = std::floor(std::fmod(shown, 60.0f));
    const int length = std::snprintf(out, sizeof out, "%.0f:%02.0f", static_cast<double>(minutes), static_cast<double>(rest));
    return {out, length > 0 ? static_cast<std::size_t>(length) : 0};
}

void TextTimer::UpdateTimerTextUI() {
    if (!timerText) return;
    char text[32];
    timerText->SetText(Format(currentTime, text));  // changes the label only when the text differs
}

Routine TextTimer::StartTimer(float duration) {
    running = true;
    currentTime = 0;
    const double start = GetEngine().GetTime().time;
    while (true) {
        // Tests the value from the previous frame, so a time below zero is first drawn as "0:00"
        // and the timer ends one frame later.
        if (currentTime < 0) {
            EndTimer();
            co_return;
        }
        currentTime = static_cast<float>(duration - (GetEngine().GetTime().time - start));
        UpdateTimerTextUI();
        // Nothing left to count (a duration of 0, also with the clock stopped): done at once.
        if (!(duration > 0)) {
            EndTimer();
            co_return;
        }
        co_await NextFrame{};
    }
}

void TextTimer::EndTimer() {
    StopAllRoutines();
    const bool wasRunning = running;
    // Cleared before the event, so a handler that calls EndTimer again does not report the end
    // twice.
    running = false;
    if (wasRunning) onEndTimer.Invoke();
    if (timerText) timerText->SetText("");
}
