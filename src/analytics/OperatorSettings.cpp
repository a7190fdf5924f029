/*
 * Builds the settings in layers: the built-in defaults, then the asset file, then the data
 * directory's file, each applied over the result of the one before. Apply walks the parsed JSON
 * group by group, and the two helpers change a target only when they find a value of the right
 * type. A problem therefore costs just the member, group or file it is in, and loading carries on.
 */
#include "analytics/OperatorSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Storage.h"

namespace {

// A group of settings ("attribution", "ads", the milestone tokens): absent, or an object. Any
// other value is named once, and the settings it should hold keep their earlier values.
const nlohmann::json* ReadGroup(const nlohmann::json& parent, const char* key, const std::string& pointer,
                                const std::string& name) {
    const auto found = parent.find(key);
    if (found == parent.end()) return nullptr;
    if (!found->is_object()) {
        Log::Error(name + ": " + pointer + ": expected an object; the settings in it keep their earlier values");
        return nullptr;
    }
    // Points into the parsed document, so the result is usable only while the root in Apply lives.
    return &*found;
}

// Leaves the target alone when the key is absent or holds something other than a string. An empty
// string counts as a value and replaces the earlier one.
void ReadText(const nlohmann::json& group, const std::string& key, const std::string& pointer, std::string& target,
              const std::string& name) {
    const auto found = group.find(key);
    if (found == group.end()) return;
    if (!found->is_string()) {
        Log::Error(name + ": " + pointer + ": expected a text");
        return;
    }
    target = found->get<std::string>();
}

}  // namespace

bool OperatorSettings::IsValidAppToken(std::string_view token) {
    if (token.size() != 12) return false;
    // Compares explicit ranges instead of calling isalnum, so the locale plays no part and
    // uppercase letters are refused.
    for (const char c : token)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void OperatorSettings::Apply(std::string_view text, const std::string& name) {
    // The parser's own messages quote the text, which may hold a token: name only the file.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off, a syntax error comes back as a discarded value, so it is tested
    // here. Valid JSON of another kind, such as an array, is refused the same way.
    if (root.is_discarded() || !root.is_object()) {
        Log::Error(name + ": expected one JSON object; its settings are not used");
        return;
    }
    if (const nlohmann::json* attribution = ReadGroup(root, "attribution", "/attribution", name)) {
        ReadText(*attribution, "appToken", "/attribution/appToken", appToken, name);
        ReadText(*attribution, "runEventToken", "/attribution/runEventToken", runEventToken, name);
        const std::string tokensAt = "/attribution/sessionTimeEventTokens";
        if (const nlohmann::json* tokens = ReadGroup(*attribution, "sessionTimeEventTokens", tokensAt, name))
            for (auto& [minute, token] : sessionTimeTokens) {
                // JSON keys are texts, so minute 5 is looked up as "5". The loop runs over the
                // known milestones, not over the file: a key such as "7" is never read and adds no
                // milestone.
                const std::string key = std::to_string(minute);
                ReadText(*tokens, key, tokensAt + "/" + key, token, name);
            }
    }
    // Read independently of the attribution group, so a bad value there does not stop the ad
    // settings.
    if (const nlohmann::json* ads = ReadGroup(root, "ads", "/ads", name)) {
        ReadText(*ads, "applicationId", "/ads/applicationId", adApplicationId, name);
        ReadText(*ads, "rewardedAdUnitId", "/ads/rewardedAdUnitId", rewardedAdUnitId, name);
    }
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
    // Runs second so that its values win, member by member: a file holding only an ads
    // applicationId changes that one field and keeps the rest from the asset file.
    if (!dataDirectory.empty()) applyFile(dataDirectory / FILE_NAME);
    return settings;
}

std::string OperatorSettings::SessionTimeToken(int32_t minute, std::string fallback) const {
    for (const auto& [at, token] : sessionTimeTokens)
        if (at == minute) return token;
    return fallback;
}

// The list is written out by hand; a new text field has to be added here too, or the log checks
// will not cover it.
std::vector<std::string> OperatorSettings::Values() const {
    std::vector<std::string> values{appToken, runEventToken, adApplicationId, rewardedAdUnitId};
    for (const auto& entry : sessionTimeTokens) values.push_back(entry.second);
    return values;
}
