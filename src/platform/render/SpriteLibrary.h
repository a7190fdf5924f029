// Every sprite of the asset folder, by name. Loading reads only the PNG headers (sizes), so
// headless runs and tests know every sprite without decoding an image; the drawing backend
// decodes the files it draws.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/AssetLibrary.h"
#include "platform/render/Sprite.h"

// Find, Require (AssetError "<where>: no sprite named '<name>'"), Add (also for a sprite
// without a file: tests, generated images) and All come from AssetLibrary.
class SpriteLibrary : public AssetLibrary<Sprite, &Sprite::name> {
public:
    SpriteLibrary() : AssetLibrary("no sprite named") {}

    // Indexes every .png under `folder` (recursively). Throws AssetError naming the file when
    // one is not a readable PNG or is cut short. A missing folder is an empty library.
    void LoadFolder(const std::filesystem::path& folder);
};

// Width and height of a PNG file from its header; false if it is not a PNG.
bool ReadPngSize(const std::filesystem::path& file, int32_t& width, int32_t& height);
// Whether a PNG file ends with its end chunk (IEND), as a file that was not cut short does.
bool EndsWithPngEnd(const std::filesystem::path& file);
