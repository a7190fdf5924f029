/*
 * Measures the time from a stored text to the clock's now; both member functions go through
 * ElapsedSeconds and narrow its double to float.
 */
#include "time/TimeCalculator.h"

#include <string>

#include "time/TimeFormatError.h"

double TimeCalculator::ElapsedSeconds(const LocalClock& clock, std::string_view timeString) {
    if (timeString.empty()) return -1;
    const std::optional<LocalDateTime> then = LocalDateTime::Parse(timeString);
    if (!then)
        throw TimeFormatError("'" + std::string(timeString) +
                              "' is not a local date and time of the form YYYY-MM-DD HH:MM:SS");
    return static_cast<double>(clock.Now().SecondsSinceEpoch() - then->SecondsSinceEpoch());
}

float TimeCalculator::CalculateElapsedDay(std::string_view timeString) const {
    // Checked here as well, since dividing the -1 by 86400 would lose the marker; 43200 seconds
    // give 0.5 days.
    if (timeString.empty()) return -1;
    return static_cast<float>(ElapsedSeconds(*clock, timeString) / 86400.0);
}

float TimeCalculator::CalculateElapsedSeconds(std::string_view timeString) const {
    return static_cast<float>(ElapsedSeconds(*clock, timeString));
}
