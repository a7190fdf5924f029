// The engine's seeded random source: repeatable runs, half-open integer ranges, closed float
// ranges and points inside the unit circle.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

// A mixed run of draws, as game code would make them.
std::vector<float> Draws(Random& random) {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(static_cast<float>(random.Range(0, 1000)));
        values.push_back(random.Range(-2.0f, 2.0f));
        values.push_back(random.Value());
        const Vec2 point = random.InsideUnitCircle();
        values.push_back(point.x);
        values.push_back(point.y);
    }
    return values;
}

TEST(RandomTest, TheSameSeedGivesTheSameRun) {
    Random first(42);
    Random second(42);
    EXPECT_EQ(Draws(first), Draws(second));
    // Seeding again starts the run over.
    const std::vector<float> again = (first.Seed(42), Draws(first));
    Random third(42);
    EXPECT_EQ(again, Draws(third));
    EXPECT_EQ(first.SeedValue(), 42u);
}

TEST(RandomTest, DifferentSeedsGiveDifferentRuns) {
    const std::vector<uint64_t> seeds = {0, 1, 2, uint64_t{1} << 32, uint64_t{2} << 32, ~uint64_t{0}};
    std::set<std::vector<float>> runs;
    for (const uint64_t seed : seeds) {
        Random random(seed);
        runs.insert(Draws(random));
    }
    // Seeds that differ only in the high bits differ too.
    EXPECT_EQ(runs.size(), seeds.size());
}

TEST(RandomTest, IntegerRangesLeaveOutTheUpperBound) {
    struct Case {
        int32_t min, max;
        std::set<int32_t> all;  // every value the range can give (empty: too many to list)
    };
    const std::vector<Case> cases = {
        {0, 3, {0, 1, 2}},
        {-2, 2, {-2, -1, 0, 1}},
        {7, 8, {7}},
        {5, 5, {5}},  // an empty range gives its lower bound
        {5, 2, {5}},
        {INT32_MIN, INT32_MAX, {}},
        {INT32_MAX - 1, INT32_MAX, {INT32_MAX - 1}},
    };
    Random random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            const int32_t value = random.Range(c.min, c.max);
            if (c.min < c.max) {
                EXPECT_GE(value, c.min);
                EXPECT_LT(value, c.max);
            }
            seen.insert(value);
        }
        if (!c.all.empty()) {
            EXPECT_EQ(seen, c.all);
        }
    }
}

TEST(RandomTest, FloatRangesIncludeBothEndsAndNothingBeyond) {
    struct Case {
        float min, max;
    };
    const std::vector<Case> cases = {{0, 1}, {-1, 1}, {2.5f, 2.5f}, {-100, 100}, {0.1f, 0.7f}, {-3, -0.977004647f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        Random random(3);
        for (int i = 0; i < 5000; ++i) {
            const float value = random.Range(c.min, c.max);
            EXPECT_GE(value, c.min);
            EXPECT_LE(value, c.max);
        }
    }
}

TEST(RandomTest, TheTopOfAFloatRangeIsReachedExactly) {
    // With this seed the 1029th draw is the highest one the source can make. Plain
    // arithmetic would put it one float step above this range's top.
    constexpr int TOP_DRAW = 1028;
    const float min = -3.0f;
    const float max = -0.977004647f;
    Random values(1791);
    Random ranged(1791);
    for (int i = 0; i < TOP_DRAW; ++i) {
        values.Value();
        ranged.Range(min, max);
    }
    EXPECT_EQ(values.Value(), 1.0f);
    EXPECT_EQ(ranged.Range(min, max), max);
}

TEST(RandomTest, PointsInsideTheUnitCircleStayInsideAndSpreadOut) {
    Random random(11);
    int quadrants[4] = {};
    for (int i = 0; i < 4000; ++i) {
        const Vec2 point = random.InsideUnitCircle();
        EXPECT_LE(point.x * point.x + point.y * point.y, 1.0f);
        ++quadrants[(point.x < 0 ? 1 : 0) + (point.y < 0 ? 2 : 0)];
    }
    for (const int count : quadrants) EXPECT_GT(count, 800);  // about 1000 each
}

// The seed and the count of numbers drawn pin the generator: a second source with the same
// seed that draws as many numbers, in whatever calls, goes on with the same numbers.
TEST(RandomTest, TheSeedAndTheDrawCountPinTheState) {
    Random mixed(11);
    Draws(mixed);  // rejection sampling makes the count differ from the calls
    Random plain(11);
    for (uint64_t i = 0; i < mixed.Draws(); ++i) plain.Value();
    EXPECT_EQ(plain.Draws(), mixed.Draws());
    EXPECT_EQ(Draws(plain), Draws(mixed));
    mixed.Seed(11);
    EXPECT_EQ(mixed.Draws(), 0u);
}

}  // namespace
