// A tile map in Tiled's JSON map format (.tmj/.json): orthogonal, fixed size, tile layers with
// uncompressed CSV data, tilesets embedded or external (.tsj/.json) made of one image per
// tile. Tile images are found in the engine's SpriteLibrary by their path below the last
// folder named "sprites", without the extension ("../sprites/lane/LaneGrass.png" names
// "lane/LaneGrass"). Flip and rotation flags in a tile id's high bits are masked off.
// Anything else (infinite maps, base64 or compressed data, single-image tilesets, XML
// tilesets, layer offsets) is refused with an AssetError naming the file and the JSON
// pointer. Object, image and group layers are skipped. Format notes: docs/formats.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/tilemap/Tile.h"

class JsonAsset;
class SpriteLibrary;

struct TileLayer {
    std::string name;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> ids;  // row by row from the top row, as in the file; 0 is an empty cell

    uint32_t IdAt(int32_t column, int32_t row) const { return ids[static_cast<std::size_t>(row * width + column)]; }
};

class TileMapAsset {
public:
    static constexpr uint32_t FLAG_BITS = 0xF0000000u;  // flips and hexagonal rotation
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 32;

    // Reads a map file; external tilesets and images are found relative to their files.
    static TileMapAsset Load(const std::filesystem::path& file, const SpriteLibrary& sprites);
    // Reads a parsed map whose file lies in `folder` (tests, fuzzing).
    static TileMapAsset Parse(const JsonAsset& map, const std::filesystem::path& folder, const SpriteLibrary& sprites);

    const std::string& Name() const { return name; }
    int32_t Width() const { return width; }    // cells
    int32_t Height() const { return height; }  // cells
    int32_t TileWidth() const { return tileWidth; }    // pixels
    int32_t TileHeight() const { return tileHeight; }  // pixels
    // World units per cell: the map's float property "cellSize" if it has one, else the tile
    // size in pixels divided by its property "pixelsPerUnit" (32 if absent).
    Vec2 CellSize() const { return cellSize; }

    const std::vector<TileLayer>& Layers() const { return layers; }
    const TileLayer* FindLayer(std::string_view layerName) const;
    // The tile of a global id (flags masked off); nullptr for 0 or an id no tileset has.
    const Tile* FindTile(uint32_t id) const;
    const std::vector<Tile>& Tiles() const { return tiles; }  // by increasing id

private:
    std::string name;
    int32_t width = 0, height = 0, tileWidth = 0, tileHeight = 0;
    Vec2 cellSize{1, 1};
    std::vector<TileLayer> layers;
    std::vector<Tile> tiles;
};
