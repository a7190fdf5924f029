// Arbitrary bytes as a Tiled map (the lane): refused with an AssetError, or accepted as a map
// whose layers hold exactly width × height cells and whose ids all resolve or are empty.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/JsonAsset.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/tilemap/TileMapAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const SpriteLibrary sprites = [] {
        SpriteLibrary library;
        Sprite grass;
        grass.name = "lane/LaneGrass";
        grass.width = grass.height = 128;
        library.Add(grass);
        return library;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const JsonAsset asset = JsonAsset::Parse(text, "fuzz.tmj");
        // External tilesets are looked up beside the map: a folder with none, so only
        // embedded tilesets can be accepted.
        const TileMapAsset map = TileMapAsset::Parse(asset, std::filesystem::path("/nonexistent-fuzz-folder"), sprites);
        if (map.Width() < 0 || map.Height() < 0) __builtin_trap();
        for (const TileLayer& layer : map.Layers()) {
            if (layer.width != map.Width() || layer.height != map.Height()) __builtin_trap();
            if (layer.ids.size() != static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
                __builtin_trap();
            for (int32_t row = 0; row < layer.height; ++row)
                for (int32_t column = 0; column < layer.width; ++column) map.FindTile(layer.IdAt(column, row));
        }
        const Vec2 cell = map.CellSize();
        if (!(cell.x > 0) || !(cell.y > 0)) __builtin_trap();
    } catch (const AssetError&) {
        // Refusals of external files name those files, so any AssetError is a fine refusal.
    }
    return 0;
}
