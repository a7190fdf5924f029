/*
 * Converts between calendar dates, second counts and the fixed text form, and reads the device's
 * clock. Second counts go through two day-number functions that work in 400-year eras of 146097
 * days and start the year in March, so that a leap day falls at its end. Parse checks the shape,
 * then the digits, then the ranges, and gives a date only when all three hold.
 */
#include "platform/LocalClock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February belong to the year before. For 2024-02-29, y becomes 2023, era 5, yoe
    // 23, doy 365 and doe 8765, which gives day 19782.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: y = -1 falls in
    // era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil: day 0 gives era 4, yoe 369, doy 306 and mp 10, hence 1970-01-01.
void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

// The month must be 1..12, as it indexes the table.
int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads exactly `width` digits at `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t width, int32_t& out) {
    if (at + width > text.size()) return false;
    // Checked first because from_chars alone would accept "-1" and would stop early at "1x"
    // without an error.
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + at, text.data() + at + width, out).ec == std::errc{};
}

class SystemClock final : public LocalClock {
public:
    LocalDateTime Now() const override {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm local{};
        localtime_r(&now, &local);
        // A leap second can read as 60 and is held at 59, within the field's range.
        return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec > 59 ? 59 : local.tm_sec};
    }
};

}  // namespace

int64_t LocalDateTime::SecondsSinceEpoch() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSecondsSinceEpoch(int64_t seconds) {
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // The remainder takes the sign of the seconds: -1 becomes day -1 with 86399 left, which is
    // 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime out;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int32_t>(rest / 3600);
    out.minute = static_cast<int32_t>(rest / 60 % 60);
    out.second = static_cast<int32_t>(rest % 60);
    return out;
}

std::string LocalDateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    LocalDateTime out;
    if (!Digits(text, 0, 4, out.year) || !Digits(text, 5, 2, out.month) || !Digits(text, 8, 2, out.day) ||
        !Digits(text, 11, 2, out.hour) || !Digits(text, 14, 2, out.minute) || !Digits(text, 17, 2, out.second))
        return std::nullopt;
    // The month is tested before DaysInMonth uses it. Digits admits no minus sign, so the time
    // fields need only upper bounds.
    if (out.month < 1 || out.month > 12 || out.day < 1 || out.day > DaysInMonth(out.year, out.month) ||
        out.hour > 23 || out.minute > 59 || out.second > 59)
        return std::nullopt;
    return out;
}

const LocalClock& LocalClock::System() {
    static const SystemClock clock;
    return clock;
}

LocalDateTime LocalClock::UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec > 59 ? 59 : utc.tm_sec};
}
