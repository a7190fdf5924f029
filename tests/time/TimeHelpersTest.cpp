// The time helpers on a clock set by the test: elapsed seconds and days, charges and the
// remainder, empty and malformed texts, and the one stored format.
#include <gtest/gtest.h>

#include <clocale>

#include "platform/LocalClock.h"
#include "time/BackgroundLight.h"
#include "time/TimeCalculator.h"
#include "time/TimeFormatError.h"

namespace {

const LocalDateTime NOW{2024, 3, 1, 12, 0, 0};  // the day after a leap day

TEST(TimeHelpersTest, ElapsedTimeAndChargesSinceAStoredMoment) {
    struct Case {
        const char* stored;
        float seconds;
        float days;
        int32_t charges;
        float chargeTime;
    };
    // A charge is 60 seconds and the charge time is what is left over: 150 s gives 2 charges and
    // 30 s. A future moment divides toward zero and the remainder keeps the sign, so -150 s gives
    // -2 and -30. The last case is 60 days, 12 hours and 1 second: 5227201 = 87120 * 60 + 1.
    const Case cases[] = {
        {"2024-03-01 11:57:30", 150, 150 / 86400.0f, 2, 30},
        {"2024-02-29 00:00:00", 129600, 1.5f, 2160, 0},       // 36 hours, across the leap day
        {"2024-03-01 12:00:00", 0, 0, 0, 0},
        {"2024-03-01T11:59:01", 59, 59 / 86400.0f, 0, 59},   // 'T' between date and time
        {"2024-03-01 12:02:30", -150, -150 / 86400.0f, -2, -30},  // in the future
        {"2023-12-31 23:59:59", 5227201, 60.500012f, 87120, 1},
    };
    const FixedLocalClock clock(NOW);
    const TimeCalculator calculator(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FLOAT_EQ(calculator.CalculateElapsedSeconds(c.stored), c.seconds);
        // One second is about 1.16e-5 of a day, so this tolerance still tells neighbouring seconds
        // apart.
        EXPECT_NEAR(calculator.CalculateElapsedDay(c.stored), c.days, 1e-5);
        BackgroundLight light(clock);
        EXPECT_FLOAT_EQ(light.CalculateElapsedTime(c.stored), c.seconds);
        light.InitializeBackgroundLight(c.stored);
        EXPECT_EQ(light.ChargedAmount(), c.charges);
        EXPECT_FLOAT_EQ(light.ChargeTime(), c.chargeTime);
    }
}

// Both units give -1 itself; the day result is not -1 second divided by 86400.
TEST(TimeHelpersTest, AnEmptyTextIsMinusOneSecondAndNoCharge) {
    const FixedLocalClock clock(NOW);
    EXPECT_FLOAT_EQ(TimeCalculator(clock).CalculateElapsedSeconds(""), -1);
    EXPECT_FLOAT_EQ(TimeCalculator(clock).CalculateElapsedDay(""), -1);
    BackgroundLight light(clock);
    light.InitializeBackgroundLight("");
    EXPECT_EQ(light.ChargedAmount(), 0);
    EXPECT_FLOAT_EQ(light.ChargeTime(), -1);
}

TEST(TimeHelpersTest, TextInAnotherFormatIsRefusedAndChangesNothing) {
    const FixedLocalClock clock(NOW);
    BackgroundLight light(clock);
    // Starts from a known charge, 2 and 30 s, so that a refused text which had changed either
    // value would show below.
    light.InitializeBackgroundLight("2024-03-01 11:57:30");
    // Besides other layouts, these cover a day that even a leap February lacks, hour 24, missing
    // zero padding, a trailing space and a date without a time.
    for (const char* bad : {"03/01/2024 11:57:30", "2024-02-30 10:00:00", "2024-03-01 24:00:00", "2024-3-1 1:2:3",
                            "yesterday", "2024-03-01 11:57:30 ", "2024-03-01"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TimeCalculator(clock).CalculateElapsedSeconds(bad), TimeFormatError);
        EXPECT_THROW(light.InitializeBackgroundLight(bad), TimeFormatError);
        EXPECT_EQ(light.ChargedAmount(), 2);
        EXPECT_FLOAT_EQ(light.ChargeTime(), 30);
    }
}

TEST(TimeHelpersTest, TheStoredFormatIsReadTheSameWhateverTheLocale) {
    const FixedLocalClock clock(NOW);
    const char* before = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the text that the returned pointer
    // refers to.
    const std::string saved = before ? before : "C";
    // When the locale is not installed the call returns null and leaves the current one in place,
    // so the test still runs.
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // if the machine has it; the result must not change
    EXPECT_FLOAT_EQ(TimeCalculator(clock).CalculateElapsedSeconds("2024-03-01 11:57:30"), 150);
    std::setlocale(LC_ALL, saved.c_str());
    // Writing and then parsing must give back the same moment, so the two directions agree on one
    // format.
    EXPECT_EQ(LocalDateTime::Parse(NOW.ToString()), NOW);
}

}  // namespace
