// Arbitrary bytes as the operator's settings file in the data directory. Whatever the text,
// nothing throws, and each setting is the file's text for it when the file holds one there,
// else the build's default (a broken file, a member of another type, a missing member).
// Whether a token is one the SDK takes is checked when the SDK starts, not here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "analytics/OperatorSettings.h"

namespace {

// The file holds a setting only as a text reached through objects: a group of another type
// (an array, whose element "2" a JSON pointer would find) holds none.
void Expect(const nlohmann::json& root, const std::string& pointer, const std::string& actual,
            const std::string& fallback) {
    const nlohmann::json* node = &root;
    for (std::size_t at = 1; node && at <= pointer.size();) {
        const std::size_t end = std::min(pointer.find('/', at), pointer.size());
        const auto found = node->is_object() ? node->find(pointer.substr(at, end - at)) : node->end();
        node = node->is_object() && found != node->end() ? &*found : nullptr;
        at = end + 1;
    }
    const bool given = node && node->is_string();
    if (actual != (given ? node->get<std::string>() : fallback)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const OperatorSettings defaults;
    OperatorSettings settings;
    settings.Apply(text, "OperatorSettings.json");

    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    Expect(root, "/attribution/appToken", settings.appToken, defaults.appToken);
    Expect(root, "/attribution/runEventToken", settings.runEventToken, defaults.runEventToken);
    Expect(root, "/ads/applicationId", settings.adApplicationId, defaults.adApplicationId);
    Expect(root, "/ads/rewardedAdUnitId", settings.rewardedAdUnitId, defaults.rewardedAdUnitId);
    if (settings.sessionTimeTokens.size() != defaults.sessionTimeTokens.size()) __builtin_trap();
    for (std::size_t i = 0; i < defaults.sessionTimeTokens.size(); ++i) {
        const auto& [minute, token] = settings.sessionTimeTokens[i];
        if (minute != defaults.sessionTimeTokens[i].first) __builtin_trap();
        Expect(root, "/attribution/sessionTimeEventTokens/" + std::to_string(minute), token,
               defaults.sessionTimeTokens[i].second);
        if (settings.SessionTimeToken(minute, "") != token) __builtin_trap();
    }
    return 0;
}
