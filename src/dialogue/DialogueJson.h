// Shared reading steps of the dialogue tables: enumeration values by name, lists of lines,
// and refusal of unknown fields (a misspelt field would otherwise be lost silently).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/JsonAsset.h"

namespace DialogueJson {

void OnlyFields(const JsonAsset& asset, const std::string& pointer, std::initializer_list<std::string_view> known);
// A non-empty text.
std::string Text(const JsonAsset& asset, const std::string& pointer);
// A list of non-empty texts.
std::vector<std::string> Texts(const JsonAsset& asset, const std::string& pointer);

template <class E>
E Enum(const JsonAsset& asset, const std::string& pointer, std::initializer_list<std::pair<std::string_view, E>> names) {
    const std::string name = asset.String(pointer);
    std::string known;
    for (const auto& [text, value] : names) {
        if (name == text) return value;
        known += (known.empty() ? "" : ", ") + std::string(text);
    }
    asset.Fail(pointer, "unknown value '" + name + "' (expected one of " + known + ")");
}

}  // namespace DialogueJson
