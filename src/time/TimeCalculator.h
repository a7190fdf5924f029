// How long ago a stored local date and time was: in days (with fraction) or seconds. The text
// is read in the one fixed format of platform/LocalClock.h, whatever the machine's locale.
#pragma once

#include <string_view>

#include "platform/LocalClock.h"

class TimeCalculator {
public:
    explicit TimeCalculator(const LocalClock& clock = LocalClock::System()) : clock(&clock) {}

    // -1 for an empty text; a moment in the future gives a negative result. Text in another
    // format throws TimeFormatError.
    float CalculateElapsedDay(std::string_view timeString) const;
    float CalculateElapsedSeconds(std::string_view timeString) const;

    // The seconds from `timeString` to the clock's now, in double precision (shared by the
    // time helpers); -1 for an empty text; throws TimeFormatError.
    static double ElapsedSeconds(const LocalClock& clock, std::string_view timeString);

private:
    const LocalClock* clock;
};
