#include "time/BackgroundLight.h"

#include <cmath>
#include <limits>

#include "time/TimeCalculator.h"

float BackgroundLight::CalculateElapsedTime(std::string_view timeString) const {
    return static_cast<float>(TimeCalculator::ElapsedSeconds(*clock, timeString));
}

void BackgroundLight::InitializeBackgroundLight(std::string_view timeString) {
    const float elapsed = CalculateElapsedTime(timeString);
    if (COOL_TIME <= 0) {  // no cool-down: nothing can be counted in charges
        chargetAmount = 0;
        chargeTime = elapsed;
        return;
    }
    // Truncated toward zero, saturated to the integer's range (a date centuries away).
    const double charges = std::trunc(static_cast<double>(elapsed) / COOL_TIME);
    constexpr double HIGHEST = std::numeric_limits<int32_t>::max();
    constexpr double LOWEST = std::numeric_limits<int32_t>::min();
    chargetAmount = static_cast<int32_t>(charges > HIGHEST ? HIGHEST : charges < LOWEST ? LOWEST : charges);
    chargeTime = std::fmod(elapsed, COOL_TIME);
}
