// One of N contiguous parts of the simulator's seed list, so that one run can be spread over
// many machines (an array job) and its JSON lines merged again (tools/sim/merge-shards).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class SeedShard {
public:
    // The whole list: shard 1 of 1.
    SeedShard() = default;

    // "I/N": the I-th of N parts, I from 1 to N, both plain decimal numbers. nullopt for
    // anything else (0/0, 3/2, 1/0, signs, spaces, garbage).
    static std::optional<SeedShard> Parse(const std::string& text);

    // The part of a list of `games` seeds this shard plays: the games from First to End - 1
    // (positions in the list, from 0), First = ⌊(I − 1) · games / N⌋ and End = ⌊I · games / N⌋.
    // The N parts cover the list once, in order; their sizes differ by one at most, and a
    // shard of a list shorter than N may be empty.
    uint64_t First(uint64_t games) const;
    uint64_t End(uint64_t games) const;

    uint64_t Index() const { return index; }
    uint64_t Count() const { return count; }
    std::string Text() const { return std::to_string(index) + "/" + std::to_string(count); }

private:
    SeedShard(uint64_t index, uint64_t count) : index(index), count(count) {}

    uint64_t index = 1;
    uint64_t count = 1;
};
