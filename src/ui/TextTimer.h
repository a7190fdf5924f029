// A countdown text "m:ss" in game time (the scaled clock); at the end the text is cleared and
// the end is reported once. The last shown value is never below "0:00".
#pragma once

#include <string_view>

#include "platform/Component.h"
#include "platform/Event.h"

class Label;

class TextTimer : public Component {
public:
    explicit TextTimer(Label* timerText = nullptr) : timerText(timerText) {}

    Event onEndTimer;

    void ShowTimer(float healthCoolTime) { StartRoutine(StartTimer(healthCoolTime)); }
    Routine StartTimer(float duration);
    void EndTimer();

    float CurrentTime() const { return currentTime; }

    // "{minutes}:{seconds:00}" of `seconds` left (minutes = ⌊s ÷ 60⌋, seconds = ⌊s mod 60⌋),
    // written into `out`; negative times show as 0:00. Returns the written text.
    static std::string_view Format(float seconds, char (&out)[32]);

private:
    void UpdateTimerTextUI();

    Label* timerText = nullptr;
    float currentTime = 0;
    bool running = false;
};
