/*
 * Converts the record to and from JSON text, checking type and range before narrowing the count to
 * 32 bits.
 */
#include "save/SaveData.h"

#include <limits>
#include <nlohmann/json.hpp>

// An integer needs no escaping, so the text is put together by hand.
std::string SaveData::ToJson() const {
    return "{\"highSlimeSaveCount\":" + std::to_string(highSlimeSaveCount) + "}";
}

std::optional<SaveData> SaveData::Parse(std::string_view text, std::string* error) {
    // A byte-order mark is not written by the game but tolerated on reading.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    SaveData data;
    const auto member = document.find("highSlimeSaveCount");
    if (member == document.end()) return data;
    // A number written as 37.0 parses as floating point and is refused too.
    if (!member->is_number_integer()) {
        if (error) *error = "highSlimeSaveCount is not an integer";
        return std::nullopt;
    }
    // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass the
    // range check.
    if (member->is_number_unsigned() && member->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        if (error) *error = "highSlimeSaveCount is out of range";
        return std::nullopt;
    }
    const auto value = member->get<int64_t>();
    // Large positive counts were refused above, so this mainly catches values below the 32-bit
    // minimum.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        if (error) *error = "highSlimeSaveCount is out of range";
        return std::nullopt;
    }
    data.highSlimeSaveCount = static_cast<int32_t>(value);
    return data;
}
