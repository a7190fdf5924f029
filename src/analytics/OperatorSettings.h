// The operator's analytics and ad account settings: the attribution app token and event
// tokens, the ad SDK's application id and rewarded ad unit id. Read from
// assets/analytics/OperatorSettings.json, then from a file of the same name in the data
// directory, whose members override; a member missing from both keeps the build's default.
// These values are never written to the log (problems name the file and the field only).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct OperatorSettings {
    static constexpr const char* FILE_NAME = "OperatorSettings.json";

    std::string appToken = "q7vz2mkc9tfe";
    std::string runEventToken = "t8kd0e";
    // Play-time milestone tokens by minute.
    std::vector<std::pair<int32_t, std::string>> sessionTimeTokens{
        {2, "b2qmxa"}, {5, "z5wyjc"}, {10, "m0rfq4"}, {20, "h9cxnp"}, {30, "e4tgzv"}};
    std::string adApplicationId = "slimelane-local-app";
    std::string rewardedAdUnitId = "slimelane-local-rewarded";

    // The settings of `assetDirectory`/analytics and `dataDirectory` (either may be empty).
    // A file that is missing is skipped; a broken one or a bad member logs one error naming
    // the file and the member, and the member keeps its value.
    static OperatorSettings Load(const std::filesystem::path& assetDirectory, const std::filesystem::path& dataDirectory);
    // Applies the members of one settings file's text; `name` is how errors name it.
    void Apply(std::string_view text, const std::string& name);

    // The token of the play-time milestone at `minute`, or `fallback` when none is set.
    std::string SessionTimeToken(int32_t minute, std::string fallback) const;

    // 12 lowercase letters or digits.
    static bool IsValidAppToken(std::string_view token);

    // Every value, for checks that none of them reaches the log.
    std::vector<std::string> Values() const;
};
