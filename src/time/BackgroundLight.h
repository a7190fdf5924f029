// Turns the time since a stored local date and time into whole charges of a fixed cool-down
// and the seconds already charged towards the next one.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/LocalClock.h"

class BackgroundLight {
public:
    explicit BackgroundLight(const LocalClock& clock = LocalClock::System()) : clock(&clock) {}

    int32_t MAX_HEALTH = 30;
    float COOL_TIME = 60;

    int32_t ChargedAmount() const { return chargetAmount; }
    float ChargeTime() const { return chargeTime; }

    // Seconds since `timeString`; -1 for an empty text; throws TimeFormatError for another
    // format.
    float CalculateElapsedTime(std::string_view timeString) const;
    // Whole charges and the remainder; an empty text gives 0 charges and -1 s. Text in another
    // format throws TimeFormatError and changes nothing.
    void InitializeBackgroundLight(std::string_view timeString);

private:
    const LocalClock* clock;
    int32_t chargetAmount = 0;
    float chargeTime = 0;
};
