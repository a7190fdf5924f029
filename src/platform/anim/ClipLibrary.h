// Every animation clip of a folder (assets/anim/), by key: the file's path under the folder
// without ".json" ("block/Appear"). Loading checks each file completely; a broken one is
// refused with an AssetError naming the file and the JSON pointer of the bad field.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/anim/Clip.h"

class JsonAsset;
class SpriteLibrary;

class ClipLibrary {
public:
    // Loads every .json under `folder` (recursively, in sorted order). Sprite names are looked
    // up in `sprites`. A missing folder is an empty library.
    void LoadFolder(const std::filesystem::path& folder, const SpriteLibrary& sprites);
    // Reads one clip from parsed JSON (the loader's checks, for tests and fuzzing).
    static Clip Parse(const JsonAsset& asset, const SpriteLibrary& sprites);

    const Clip* Find(std::string_view key) const;
    // The clip of that key; throws AssetError("<where>: no animation clip 'key'") if absent.
    const Clip& Require(std::string_view key, std::string_view where) const;
    const Clip& Add(Clip clip);
    const std::deque<Clip>& All() const { return clips; }

private:
    std::deque<Clip> clips;  // stable addresses: players keep pointers
    std::unordered_map<std::string, const Clip*> byKey;
};
