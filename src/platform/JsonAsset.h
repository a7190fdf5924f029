// Loading of data assets (tuning tables, scene data) from JSON, with errors that name the
// file and the JSON pointer of the bad field, e.g.
//   assets/game/GameData.json: /damage: expected an integer
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/AssetError.h"

class JsonAsset {
public:
    // Reads and parses `file`; `displayName` is how errors name it (defaults to the path).
    static JsonAsset Load(const std::filesystem::path& file, std::string displayName = {});
    // Parses text already in memory (tests, fuzzing).
    static JsonAsset Parse(std::string_view text, std::string displayName);

    const nlohmann::json& Root() const { return root; }
    const std::string& Name() const { return name; }

    // Typed reads at a JSON pointer ("/waveDatas/3/slimeCount"); each throws AssetError
    // naming the file and the pointer when the field is missing or of the wrong kind.
    const nlohmann::json& At(std::string_view pointer) const;
    // Whether the optional field is there. A group on its way that is not an object (or an
    // array, for an index) throws AssetError naming the group: "/lane: expected an object".
    bool Has(std::string_view pointer) const;
    int32_t Int(std::string_view pointer, int32_t min = INT32_MIN, int32_t max = INT32_MAX) const;
    float Float(std::string_view pointer) const;
    bool Bool(std::string_view pointer) const;
    std::string String(std::string_view pointer) const;
    const nlohmann::json& Array(std::string_view pointer) const;
    const nlohmann::json& Object(std::string_view pointer) const;

    [[noreturn]] void Fail(std::string_view pointer, std::string_view problem) const;

private:
    std::string name;
    nlohmann::json root;
};
