// Every animation clip of a folder (assets/anim/), by key: the file's path under the folder
// without ".json" ("block/Appear"). Loading checks each file completely; a broken one is
// refused with an AssetError naming the file and the JSON pointer of the bad field.
#pragma once

#include <filesystem>

#include "platform/AssetLibrary.h"
#include "platform/anim/Clip.h"

class JsonAsset;
class SpriteLibrary;

// Find, Require (AssetError "<where>: no animation clip '<key>'"), Add and All come from
// AssetLibrary; clips are found by `key`, players keep pointers to them.
class ClipLibrary : public AssetLibrary<Clip, &Clip::key> {
public:
    ClipLibrary() : AssetLibrary("no animation clip") {}

    // Loads every .json under `folder` (recursively, in sorted order). Sprite names are looked
    // up in `sprites`. A missing folder is an empty library.
    void LoadFolder(const std::filesystem::path& folder, const SpriteLibrary& sprites);
    // Reads one clip from parsed JSON (the loader's checks, for tests and fuzzing).
    static Clip Parse(const JsonAsset& asset, const SpriteLibrary& sprites);
};
