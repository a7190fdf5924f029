#include "sim/SeedShard.h"

#include <charconv>

namespace {

// A whole number of decimal digits only, as the game's own options read them.
std::optional<uint64_t> ReadWhole(const std::string& text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// 128 bits: part · games does not fit in 64 for lists of more than 2^32 seeds.
__extension__ using Wide = unsigned __int128;

uint64_t Boundary(uint64_t part, uint64_t games, uint64_t count) {
    return static_cast<uint64_t>(static_cast<Wide>(part) * games / count);
}

}  // namespace

std::optional<SeedShard> SeedShard::Parse(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const auto index = ReadWhole(text.substr(0, slash));
    const auto count = ReadWhole(text.substr(slash + 1));
    if (!index || !count || *count == 0 || *index == 0 || *index > *count) return std::nullopt;
    return SeedShard(*index, *count);
}

uint64_t SeedShard::First(uint64_t games) const { return Boundary(index - 1, games, count); }

uint64_t SeedShard::End(uint64_t games) const { return Boundary(index, games, count); }
