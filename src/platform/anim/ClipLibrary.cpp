/*
 * Builds Clip values from JSON clip files, checking each field before the clip reaches the
 * library. LoadFolder parses each file, gives the clip its key and adds it; Parse reads the header
 * fields, then hands each track to ReadKeys with a small reader for that track's value type.
 * Errors go through asset.Fail with a JSON pointer, and the code after a check relies on Fail not
 * returning. The length is read before the tracks because their key times are checked against it.
 */
#include "platform/anim/ClipLibrary.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/JsonAsset.h"
#include "platform/detail/AssetFolder.h"
#include "platform/render/SpriteLibrary.h"

using nlohmann::json;

namespace {

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A name as one JSON pointer step ("~" and "/" escaped).
std::string EscapePointer(const std::string& name) {
    // One pass over the input never escapes its own output again: "a/b~c" becomes "a~1b~0c".
    std::string out;
    for (const char c : name) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Makes a misspelt optional field an error; otherwise "lop" for "loop" would just read as absent.
// The root's pointer is "", so that field is reported at "/lop".
void RefuseUnknownKeys(const JsonAsset& asset, const std::string& pointer, const json& object,
                       std::initializer_list<std::string_view> known) {
    for (const auto& [name, value] : object.items())
        if (std::find(known.begin(), known.end(), name) == known.end())
            asset.Fail(pointer + "/" + name, "unknown field");
}

// The caller picks the z of a two-number vector: [2, 3] becomes (2, 3, 1) as a scale, but (2, 3,
// 0) as an offset.
Vec3 ReadVector(const JsonAsset& asset, const std::string& pointer, float defaultZ) {
    const json& value = asset.Array(pointer);
    if (value.size() != 2 && value.size() != 3) asset.Fail(pointer, "expected [x, y] or [x, y, z]");
    return {asset.Float(pointer + "/0"), asset.Float(pointer + "/1"),
            value.size() == 3 ? asset.Float(pointer + "/2") : defaultZ};
}

Rgba ReadColor(const JsonAsset& asset, const std::string& pointer) {
    const json& value = asset.Array(pointer);
    if (value.size() != 3 && value.size() != 4) asset.Fail(pointer, "expected [r, g, b] or [r, g, b, a]");
    // Alpha stays 1 when only three channels are given. The size check above also keeps the loop
    // within these four slots.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = pointer + "/" + std::to_string(i);
        channels[i] = asset.Float(at);
        if (channels[i] < 0 || channels[i] > 1) asset.Fail(at, "expected a colour channel from 0 to 1");
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Reads a track's keys: an array of {"time", "value"} in strictly increasing time, within the
// clip's length.
template <class T, class ReadValue>
std::vector<Keyframe<T>> ReadKeys(const JsonAsset& asset, const std::string& pointer, float length,
                                  ReadValue&& readValue) {
    const json& keys = asset.Array(pointer);
    // ClipSampling reads keys[0] without a check, so an empty track must not get through.
    if (keys.empty()) asset.Fail(pointer, "a track needs at least one key");
    std::vector<Keyframe<T>> read;
    read.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = pointer + "/" + std::to_string(i);
        RefuseUnknownKeys(asset, at, asset.Object(at), {"time", "value"});
        const float time = asset.Float(at + "/time");
        if (time < 0) asset.Fail(at + "/time", "expected a time of 0 or more seconds");
        // Equal times are refused too, since ClipSampling::Linear divides by the gap between
        // neighbouring keys. Times 0, 0.5, 0.5 fail at the third key.
        if (!read.empty() && time <= read.back().time)
            asset.Fail(at + "/time", "keys out of order (" + Number(time) + " is not after " +
                                         Number(read.back().time) + ")");
        // A key exactly at the end is allowed. A clip of length 0 can therefore hold just one key
        // per track, at time 0.
        if (time > length) asset.Fail(at + "/time", "after the end of the clip (" + Number(length) + ")");
        read.push_back({time, readValue(at + "/value")});
    }
    return read;
}

}  // namespace

// Leaves `key` empty, as the file's place in the folder is known only to LoadFolder.
Clip ClipLibrary::Parse(const JsonAsset& asset, const SpriteLibrary& sprites) {
    RefuseUnknownKeys(asset, "", asset.Object(""), {"name", "length", "loop", "pulse", "tracks"});
    Clip clip;
    clip.name = asset.String("/name");
    if (clip.name.empty()) asset.Fail("/name", "expected a name");
    clip.length = asset.Float("/length");
    if (clip.length < 0) asset.Fail("/length", "expected a length of 0 or more seconds");
    // Has comes first so that a missing flag means false, while a present one is still read and
    // checked by Bool.
    clip.loop = asset.Has("/loop") && asset.Bool("/loop");
    if (clip.loop && clip.length <= 0) asset.Fail("/length", "a looping clip needs a length above 0");
    clip.pulse = asset.Has("/pulse") && asset.Bool("/pulse");
    if (!asset.Has("/tracks")) return clip;

    RefuseUnknownKeys(asset, "/tracks", asset.Object("/tracks"), {"scale", "color", "sprite", "offset", "active"});
    const float length = clip.length;
    if (asset.Has("/tracks/scale"))
        clip.scale = ReadKeys<Vec3>(asset, "/tracks/scale", length,
                                    [&](const std::string& at) { return ReadVector(asset, at, 1); });
    if (asset.Has("/tracks/color"))
        clip.color = ReadKeys<Rgba>(asset, "/tracks/color", length,
                                    [&](const std::string& at) { return ReadColor(asset, at); });
    if (asset.Has("/tracks/sprite"))
        clip.sprite = ReadKeys<const Sprite*>(asset, "/tracks/sprite", length, [&](const std::string& at) {
            const std::string name = asset.String(at);
            // The clip keeps this pointer, not the name, so the sprite must stay in place for as
            // long as the clip is used.
            const Sprite* sprite = sprites.Find(name);
            if (!sprite) asset.Fail(at, "no sprite named '" + name + "'");
            return sprite;
        });
    if (asset.Has("/tracks/offset"))
        clip.offset = ReadKeys<Vec3>(asset, "/tracks/offset", length,
                                     [&](const std::string& at) { return ReadVector(asset, at, 0); });
    if (asset.Has("/tracks/active")) {
        for (const auto& [child, keys] : asset.Object("/tracks/active").items()) {
            // Only the pointer takes the escaped name; the clip stores the child's name as
            // written, for matching against objects.
            const std::string at = "/tracks/active/" + EscapePointer(child);
            if (child.empty()) asset.Fail(at, "expected a child's name");
            clip.active.push_back({child, ReadKeys<bool>(asset, at, length,
                                                         [&](const std::string& p) { return asset.Bool(p); })});
        }
    }
    return clip;
}

void ClipLibrary::LoadFolder(const std::filesystem::path& folder, const SpriteLibrary& sprites) {
    for (const auto& file : AssetFolder::Files(folder, {".json"})) {
        Clip clip = Parse(JsonAsset::Load(file), sprites);
        // Set before Add, because the library finds clips by this field.
        clip.key = AssetFolder::Key(file, folder);
        Add(std::move(clip));
    }
}
