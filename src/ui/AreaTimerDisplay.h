// A gauge that fills from empty to full over `duration` seconds of game time (the scaled
// clock, so a faster time scale fills it faster), then hides itself and reports its end once.
#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

class Image;

class AreaTimerDisplay : public Component {
public:
    explicit AreaTimerDisplay(Image* timerFillImage = nullptr, float duration = 1)
        : timerFillImage(timerFillImage), duration(duration) {}

    Image* timerFillImage = nullptr;
    float duration = 1;
    Event OnTimerEnd;

    void SetDuration(float value) { duration = value; }
    void DisplayTimer();
    void FasterTime(float amount) { startTime -= amount; }
    // Stops the gauge, reports the end (once per run of the timer) and hides it.
    void EndTimer();

    float TimeNormalized() const { return timeNormalized; }
    bool Running() const { return timerOn; }

private:
    Routine StartTimer();

    float newDuration = 0;
    double startTime = 0;
    bool timerOn = false;
    bool durationChanged = false;
    float timeNormalized = 0;
};
