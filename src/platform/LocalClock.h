// The device's local date and time, behind an interface so that tests set the clock they
// need. Dates are read and written in one fixed text format, whatever the machine's locale:
//   "YYYY-MM-DD HH:MM:SS"   (24-hour clock, local time; a 'T' may stand for the space)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LocalDateTime {
    int32_t year = 1970;
    int32_t month = 1;   // 1..12
    int32_t day = 1;     // 1..days of the month
    int32_t hour = 0;    // 0..23
    int32_t minute = 0;  // 0..59
    int32_t second = 0;  // 0..59

    // Seconds since 1970-01-01 00:00:00 of the same (local) calendar; no time zone applied.
    int64_t SecondsSinceEpoch() const;
    static LocalDateTime FromSecondsSinceEpoch(int64_t seconds);
    // "YYYY-MM-DD HH:MM:SS".
    std::string ToString() const;
    // The fixed format above; nullopt for any other text or an impossible date.
    static std::optional<LocalDateTime> Parse(std::string_view text);
    bool operator==(const LocalDateTime&) const = default;
};

class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalDateTime Now() const = 0;
    // The device's clock.
    static const LocalClock& System();
    // The device's clock in Coordinated Universal Time, for dates kept beside the player's
    // records (never for play, which runs on the engine's clock).
    static LocalDateTime UtcNow();
};

// A clock that shows what it is set to (tests, tools).
class FixedLocalClock : public LocalClock {
public:
    explicit FixedLocalClock(LocalDateTime now = {}) : now(now) {}
    LocalDateTime Now() const override { return now; }
    void Set(LocalDateTime value) { now = value; }
    void AdvanceSeconds(int64_t seconds) { now = LocalDateTime::FromSecondsSinceEpoch(now.SecondsSinceEpoch() + seconds); }

private:
    LocalDateTime now;
};
