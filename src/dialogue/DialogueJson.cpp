/*
 * Checks and reads JSON values for the dialogue tables. Each step takes the JSON pointer of its
 * value and reports a bad one through the asset's Fail, so callers get back only values that
 * passed.
 */
#include "dialogue/DialogueJson.h"

#include <algorithm>

void DialogueJson::OnlyFields(const JsonAsset& asset, const std::string& pointer,
                              std::initializer_list<std::string_view> known) {
    // Only surplus names are refused here; a missing field comes to light when its value is read.
    for (const auto& [name, value] : asset.Object(pointer).items())
        if (std::find(known.begin(), known.end(), name) == known.end()) asset.Fail(pointer + "/" + name, "unknown field");
}

std::string DialogueJson::Text(const JsonAsset& asset, const std::string& pointer) {
    std::string text = asset.String(pointer);
    if (text.empty()) asset.Fail(pointer, "expected a text that is not empty");
    return text;
}

std::vector<std::string> DialogueJson::Texts(const JsonAsset& asset, const std::string& pointer) {
    const auto& list = asset.Array(pointer);
    std::vector<std::string> texts;
    texts.reserve(list.size());
    // Each line goes through Text, so one empty entry fails the whole list under its own index.
    for (std::size_t i = 0; i < list.size(); ++i) texts.push_back(Text(asset, pointer + "/" + std::to_string(i)));
    return texts;
}
