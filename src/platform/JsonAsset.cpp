/*
 * Turns JSON text into a tree and reads typed values out of it, raising problems as AssetError
 * with the asset's name in front. Load reads the file and hands the text to Parse, which stores
 * the name first so that its own errors can carry it. The typed reads find their value through At,
 * then check its kind and range, and share Fail for the message. Has makes its own walk, for
 * optional fields.
 */
#include "platform/JsonAsset.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/Storage.h"

using nlohmann::json;

JsonAsset JsonAsset::Load(const std::filesystem::path& file, std::string displayName) {
    if (displayName.empty()) displayName = file.string();
    const ReadResult read = Storage::ReadWholeFile(file, Storage::ASSET_FILE_LIMIT);
    if (read.status != ReadStatus::Ok) throw AssetError(displayName + ": " + read.message);
    return Parse(read.text, std::move(displayName));
}

JsonAsset JsonAsset::Parse(std::string_view text, std::string displayName) {
    JsonAsset asset;
    asset.name = std::move(displayName);
    try {
        asset.root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw AssetError(asset.name + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const json::out_of_range&) {
        // The JSON reader reports a number beyond a double ("1e400") as out of range, not as
        // a parse error.
        throw AssetError(asset.name + ": not valid JSON (a number is too large)");
    }
    return asset;
}

// An empty pointer means the root and is shown as "/".
void JsonAsset::Fail(std::string_view pointer, std::string_view problem) const {
    throw AssetError(name + ": " + std::string(pointer.empty() ? "/" : pointer) + ": " + std::string(problem));
}

bool JsonAsset::Has(std::string_view pointer) const {
    json::json_pointer at;
    try {
        at = json::json_pointer(std::string(pointer));
    } catch (const json::exception&) {
        return false;
    }
    // An optional field is absent when its object lacks it; a group on the way that is no
    // object (`"lane": null`, `"lane": "x"`) is refused, or every field under it would
    // silently take its default.
    std::vector<json::json_pointer> chain;  // the pointer and its ancestors, the deepest first
    // The loop below runs from the back, so "/lane/speed" visits "/lane" first. An empty pointer
    // leaves the chain empty and yields true.
    for (json::json_pointer step = at; !step.empty(); step = step.parent_pointer()) chain.push_back(step);
    const json* node = &root;
    for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
        const std::string token = step->back();
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), index);
        // Digits must fill the whole token: "12" is an index, while "1a", "-" and a number too
        // large for size_t are not.
        const bool isIndex = !token.empty() && error == std::errc() && end == token.data() + token.size();
        // In an object even a token such as "3" is looked up as a key.
        if (node->is_object()) {
            const auto found = node->find(token);
            if (found == node->end()) return false;
            node = &*found;
        } else if (node->is_array() && isIndex) {
            if (index >= node->size()) return false;
            node = &(*node)[index];
        } else {
            // With {"lane": 5} and "/lane/speed", the second step stands on the number 5 and the
            // error names "/lane". The value at the last step is not examined, so a null there
            // still counts as present.
            Fail(step->parent_pointer().to_string(), "expected an object");
        }
    }
    return true;
}

// The reference points into root, so it must not outlive the asset.
const json& JsonAsset::At(std::string_view pointer) const {
    try {
        const json::json_pointer at{std::string(pointer)};
        if (!root.contains(at)) Fail(pointer, "missing");
        return root.at(at);
    } catch (const json::exception&) {
        // A malformed pointer, such as one without its leading slash, also lands here and is
        // reported as missing.
        Fail(pointer, "missing");
    }
}

int32_t JsonAsset::Int(std::string_view pointer, int32_t min, int32_t max) const {
    const json& value = At(pointer);
    // The written form decides: 5 passes, but 5.0 is stored as floating point and refused.
    if (!value.is_number_integer()) Fail(pointer, "expected an integer");
    // An unsigned number past the signed 64-bit range would wrap to a negative one.
    const bool huge = value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX);
    const auto wide = value.get<int64_t>();
    if (huge || wide < min || wide > max)
        Fail(pointer, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<int32_t>(wide);
}


float JsonAsset::Float(std::string_view pointer) const {
    const json& value = At(pointer);
    if (!value.is_number()) Fail(pointer, "expected a number");
    const double number = value.get<double>();
    // The bound lies below the largest float, about 3.4e38, so the cast below cannot overflow.
    if (!std::isfinite(number) || std::fabs(number) > 3.0e38) Fail(pointer, "expected a finite number");
    return static_cast<float>(number);
}

bool JsonAsset::Bool(std::string_view pointer) const {
    const json& value = At(pointer);
    if (!value.is_boolean()) Fail(pointer, "expected true or false");
    return value.get<bool>();
}

// Returns a copy, which may outlive the asset, unlike the references from Array and Object.
std::string JsonAsset::String(std::string_view pointer) const {
    const json& value = At(pointer);
    if (!value.is_string()) Fail(pointer, "expected a string");
    return value.get<std::string>();
}

const json& JsonAsset::Array(std::string_view pointer) const {
    const json& value = At(pointer);
    if (!value.is_array()) Fail(pointer, "expected an array");
    return value;
}

const json& JsonAsset::Object(std::string_view pointer) const {
    const json& value = At(pointer);
    if (!value.is_object()) Fail(pointer, "expected an object");
    return value;
}
