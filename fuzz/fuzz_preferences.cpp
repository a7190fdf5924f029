// Arbitrary bytes as the preferences file. An accepted file must hold exactly the numbers the
// reader returned (a cross-check against a plain JSON reading of the same bytes), and the
// store the game would write back from them must read back as the same store.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/Preferences.h"

namespace {

bool SameValue(const Preferences::Value& a, const Preferences::Value& b) {
    // Bitwise, so that -0.0 and 0.0 count as different numbers.
    return a.isInteger == b.isInteger && a.integer == b.integer &&
           std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
}

bool SameTable(const Preferences::Table& a, const Preferences::Table& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    return true;
}

// An integer the reader accepted is the integer the file holds, not a wrapped-around one.
bool HoldsTheFileIntegers(std::string_view text, const Preferences::Table& table) {
    const auto document = nlohmann::json::parse(text, nullptr, false);
    for (const auto& [key, value] : table) {
        if (!value.isInteger) continue;
        const auto& member = document.at(key);
        if (member.is_number_unsigned()) {
            if (value.integer < 0 || member.get<uint64_t>() != static_cast<uint64_t>(value.integer)) return false;
        } else if (member.get<int64_t>() != value.integer) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto parsed = Preferences::Parse(text, &error);
    // Member by member: a whole file reads as the strict parse does; what is kept of a file
    // with bad members holds the file's integers and is written back as a clean file.
    std::vector<Preferences::BadMember> bad;
    const auto members = Preferences::ParseMembers(text, bad);
    if (parsed.has_value() != (members.has_value() && bad.empty())) __builtin_trap();
    if (members) {
        if (!HoldsTheFileIntegers(text, *members)) __builtin_trap();
        const auto clean = Preferences::Parse(Preferences::Serialize(*members));
        if (!clean || !SameTable(*clean, *members)) __builtin_trap();
    }
    if (!parsed) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (!HoldsTheFileIntegers(text, *parsed)) __builtin_trap();
    const std::string written = Preferences::Serialize(*parsed);
    const auto reread = Preferences::Parse(written);
    if (!reread || !SameTable(*parsed, *reread)) __builtin_trap();
    if (Preferences::Serialize(*reread) != written) __builtin_trap();
    return 0;
}
