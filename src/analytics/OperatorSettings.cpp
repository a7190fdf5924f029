#include "analytics/OperatorSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace {

void ReadText(const nlohmann::json& root, const char* pointer, std::string& target, const std::string& name) {
    const nlohmann::json::json_pointer at(pointer);
    if (!root.contains(at)) return;
    const nlohmann::json& value = root.at(at);
    if (!value.is_string()) {
        Log::Error(name + ": " + pointer + ": expected a text");
        return;
    }
    target = value.get<std::string>();
}

}  // namespace

bool OperatorSettings::IsValidAppToken(std::string_view token) {
    if (token.size() != 12) return false;
    for (const char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void OperatorSettings::Apply(std::string_view text, const std::string& name) {
    // The parser's own messages quote the text, which may hold a token: name only the file.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(name + ": expected one JSON object; its settings are not used");
        return;
    }
    ReadText(root, "/attribution/appToken", appToken, name);
    ReadText(root, "/attribution/runEventToken", runEventToken, name);
    for (auto& [minute, token] : sessionTimeTokens)
        ReadText(root, ("/attribution/sessionTimeEventTokens/" + std::to_string(minute)).c_str(), token, name);
    ReadText(root, "/ads/applicationId", adApplicationId, name);
    ReadText(root, "/ads/rewardedAdUnitId", rewardedAdUnitId, name);
}

OperatorSettings OperatorSettings::Load(const std::filesystem::path& assetDirectory,
                                        const std::filesystem::path& dataDirectory) {
    OperatorSettings settings;
    const auto applyFile = [&settings](const std::filesystem::path& file) {
        const ReadResult read = Storage::ReadWholeFile(file);
        if (read.status == ReadStatus::NotFound) return;
        if (read.status != ReadStatus::Ok) {
            Log::Error(file.string() + ": cannot be read (" + read.message + "); its settings are not used");
            return;
        }
        settings.Apply(read.text, file.string());
    };
    if (!assetDirectory.empty()) applyFile(assetDirectory / "analytics" / FILE_NAME);
    if (!dataDirectory.empty()) applyFile(dataDirectory / FILE_NAME);
    return settings;
}

std::string OperatorSettings::SessionTimeToken(int32_t minute, std::string fallback) const {
    for (const auto& [at, token] : sessionTimeTokens)
        if (at == minute) return token;
    return fallback;
}

std::vector<std::string> OperatorSettings::Values() const {
    std::vector<std::string> values{appToken, runEventToken, adApplicationId, rewardedAdUnitId};
    for (const auto& entry : sessionTimeTokens) values.push_back(entry.second);
    return values;
}
