// The one record kept on the device between runs of the application: the best number of
// slimes saved in a single run. Stored as compact JSON: {"highSlimeSaveCount":37}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SaveData {
    int32_t highSlimeSaveCount = 0;

    // The compact form, no spaces, no line break.
    std::string ToJson() const;
    // A JSON object; its integer member highSlimeSaveCount sets the count, other members are
    // ignored, no member gives 0. Anything else (not JSON, not an object, a count that is not
    // a 32-bit integer) is unreadable: nothing, with `error` set.
    static std::optional<SaveData> Parse(std::string_view text, std::string* error = nullptr);
};
