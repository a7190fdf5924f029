// Frame times of the window, kept as a histogram of fixed size (0.1 ms buckets up to 250 ms,
// one bucket past that, the exact worst beside), so adding a frame is an increment and never
// allocates. Percentiles read the upper edge of the bucket they fall in: a p99 of "16.8 ms"
// means 99 % of the frames took at most 16.8 ms.
#pragma once

#include <array>
#include <cstdint>

class FrameTimeStats {
public:
    static constexpr double BUCKET_SECONDS = 0.0001;
    static constexpr int BUCKETS = 2500;  // 0 .. 250 ms; longer frames share the last bucket

    void Add(double seconds);
    void Reset();

    uint64_t Count() const { return count; }
    // The time at most `share` (0..1) of the frames took, in seconds (0 with no frame). Past
    // the histogram's range it is the worst frame's time.
    double Percentile(double share) const;
    double Worst() const { return worst; }
    double Mean() const { return count ? total / static_cast<double>(count) : 0; }

private:
    std::array<uint32_t, BUCKETS + 1> buckets{};
    uint64_t count = 0;
    double worst = 0;
    double total = 0;
};
