/*
 * Turns the JSON rows into a table in two steps: FromJson checks the names and keeps each clip's
 * name beside a null pointer, then Bind fills the pointers in a copy. Table and clipNames run in
 * parallel, so row i needs its name at index i.
 */
#include "sound/SFXTable.h"

#include "platform/JsonAsset.h"
#include "platform/audio/AudioLibrary.h"

namespace {

// Every sound-effect name, in value order, for the message about an unknown one.
std::string KnownNames() {
    std::string names;
    // The first value named "Unknown" ends the list, so the enum's values must run from 0 without
    // a gap.
    for (int32_t value = 0;; ++value) {
        const std::string_view name = AudioClipEnumName(static_cast<AudioClipEnum>(value));
        if (name == "Unknown") break;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

}  // namespace

const SFXSO* SFXTable::Get(AudioClipEnum key) const {
    for (const SFXSO& row : Table)
        if (row.audioClipEnum == key) return &row;
    return nullptr;
}

SFXTable SFXTable::FromJson(const JsonAsset& asset) {
    SFXTable table;
    table.source = asset.Name();
    const auto& rows = asset.Array("/Table");
    if (rows.empty()) asset.Fail("/Table", "expected at least one sound");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string at = "/Table/" + std::to_string(i);
        const std::string name = asset.String(at + "/audioClipEnum");
        const auto key = AudioClipEnumFromName(name);
        // Fail must not return here: *key is read further down.
        if (!key) asset.Fail(at + "/audioClipEnum", "unknown sound '" + name + "' (expected one of " + KnownNames() + ")");
        const std::string clip = asset.String(at + "/audioClip");
        if (clip.empty()) asset.Fail(at + "/audioClip", "expected the name of a sound");
        table.Table.push_back({*key, nullptr});
        table.clipNames.push_back(clip);
    }
    return table;
}

SFXTable SFXTable::Bind(const AudioLibrary& sounds) const {
    // Working on a copy leaves this table as it was, even when a later row throws.
    SFXTable bound = *this;
    for (std::size_t i = 0; i < bound.Table.size(); ++i) {
        // A row added to Table without a clip name is reported as missing too.
        const AudioClip* clip = i < clipNames.size() ? sounds.Find(clipNames[i]) : nullptr;
        if (!clip)
            throw AssetError(source + ": /Table/" + std::to_string(i) + "/audioClip: no sound named '" +
                             (i < clipNames.size() ? clipNames[i] : std::string()) + "' in assets/sounds");
        bound.Table[i].audioClip = clip;
    }
    return bound;
}
