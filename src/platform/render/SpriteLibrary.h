// Every sprite of the asset folder, by name. Loading reads only the PNG headers (sizes), so
// headless runs and tests know every sprite without decoding an image; the drawing backend
// decodes the files it draws.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Sprite.h"

class SpriteLibrary {
public:
    // Indexes every .png under `folder` (recursively). Throws AssetError naming the file when
    // one is not a readable PNG or is cut short. A missing folder is an empty library.
    void LoadFolder(const std::filesystem::path& folder);

    // The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    // The sprite of that name; throws AssetError("<where>: no sprite named '<name>'") if absent.
    const Sprite& Require(std::string_view name, std::string_view where) const;

    // Adds a sprite that has no file (tests, generated images); returns it.
    const Sprite& Add(Sprite sprite);

    const std::deque<Sprite>& All() const { return sprites; }

private:
    std::deque<Sprite> sprites;  // stable addresses
    std::unordered_map<std::string, const Sprite*> byName;
};

// Width and height of a PNG file from its header; false if it is not a PNG.
bool ReadPngSize(const std::filesystem::path& file, int32_t& width, int32_t& height);
// Whether a PNG file ends with its end chunk (IEND), as a file that was not cut short does.
bool EndsWithPngEnd(const std::filesystem::path& file);
