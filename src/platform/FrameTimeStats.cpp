#include "platform/FrameTimeStats.h"

#include <algorithm>
#include <cmath>

void FrameTimeStats::Add(double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // a negative or not-a-number reading counts as nothing
    const double slot = std::floor(seconds / BUCKET_SECONDS);
    const int bucket = slot >= BUCKETS ? BUCKETS : static_cast<int>(slot);
    ++buckets[static_cast<std::size_t>(bucket)];
    ++count;
    total += seconds;
    worst = std::max(worst, seconds);
}

void FrameTimeStats::Reset() { *this = FrameTimeStats(); }

double FrameTimeStats::Percentile(double share) const {
    if (count == 0) return 0;
    share = std::clamp(share, 0.0, 1.0);
    // The rank of the frame the percentile names, 1-based: the smallest k with k >= share * count.
    const auto rank = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(share * static_cast<double>(count) - 1e-9)));
    uint64_t seen = 0;
    for (int i = 0; i < BUCKETS; ++i) {
        seen += buckets[static_cast<std::size_t>(i)];
        if (seen >= rank) return std::min(worst, (i + 1) * BUCKET_SECONDS);
    }
    return worst;
}
