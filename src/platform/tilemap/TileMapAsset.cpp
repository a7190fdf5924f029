/*
 * Turns a JSON tile map into layers of tile ids and one table of tiles with their sprites. Parse
 * reads the sizes first, then the tilesets, then the layers: layer sizes are checked against the
 * map's, and each cell's id is looked up with FindTile, whose binary search needs the finished,
 * sorted table. What cannot be read is reported through Fail with the JSON pointer of the value,
 * and the code after such a call relies on it not returning.
 */
#include "platform/tilemap/TileMapAsset.h"

#include <algorithm>
#include <cmath>

#include "platform/JsonAsset.h"
#include "platform/render/SpriteLibrary.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Bounds a layer at 4096 × 4096, or 16777216 cells.
constexpr int32_t MAX_CELLS_PER_SIDE = 4096;

std::string Index(const std::string& pointer, std::size_t i) { return pointer + "/" + std::to_string(i); }

// "../sprites/lane/LaneGrass.png" seen from `folder` → "lane/LaneGrass".
std::string SpriteNameOf(const JsonAsset& asset, const std::string& pointer, const fs::path& folder) {
    const std::string image = asset.String(pointer);
    // Resolves the ".." steps by text alone, without touching the disk.
    const fs::path path = (folder / image).lexically_normal();
    std::vector<std::string> steps;
    for (const fs::path& step : path) steps.push_back(step.string());
    // Searches from the end, so the innermost folder named sprites counts:
    // "sprites/old/sprites/a.png" gives "a". A hit on the very last step is refused below, as no
    // file name follows it.
    const auto sprites = std::find(steps.rbegin(), steps.rend(), "sprites");
    if (sprites == steps.rend() || sprites == steps.rbegin())
        asset.Fail(pointer, "the image '" + image + "' is not in a folder named sprites");
    std::string spriteName;
    // base() of a reverse iterator points one past the step it found, so the name starts after
    // "sprites".
    for (auto it = sprites.base(); it != steps.end(); ++it) spriteName += (spriteName.empty() ? "" : "/") + *it;
    return fs::path(spriteName).replace_extension().generic_string();
}

// Reads the tiles of one tileset (at `pointer` in `asset`; images relative to `folder`).
void ReadTileset(const JsonAsset& asset, const std::string& pointer, const fs::path& folder, uint32_t firstId,
                 const SpriteLibrary& sprites, std::vector<Tile>& tiles) {
    asset.Object(pointer);
    if (asset.Has(pointer + "/image"))
        asset.Fail(pointer + "/image", "single-image tilesets are not supported: make it a collection of images");
    const json& list = asset.Array(pointer + "/tiles");
    // Marks where this tileset's tiles begin, so the duplicate check below stays within it; Parse
    // compares across tilesets.
    const std::size_t first = tiles.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Index(pointer + "/tiles", i);
        const int32_t id = asset.Int(at + "/id", 0, 0x0FFFFFFF);
        // A tile id listed twice in one tileset is that tileset's fault, not the map's.
        for (std::size_t earlier = first; earlier < tiles.size(); ++earlier)
            if (tiles[earlier].id == uint64_t{firstId} + static_cast<uint64_t>(id))
                asset.Fail(at + "/id", "tile id " + std::to_string(id) + " is listed twice in the tileset (also " +
                                           Index(pointer + "/tiles", earlier - first) + ")");
        if (!asset.Has(at + "/image")) asset.Fail(at, "a tile needs an image");
        const std::string spriteName = SpriteNameOf(asset, at + "/image", folder);
        const Sprite* sprite = sprites.Find(spriteName);
        if (!sprite) asset.Fail(at + "/image", "no sprite named '" + spriteName + "'");
        // With firstgid 101, tile id 4 becomes 105, the number the map's layers use.
        const uint64_t global = uint64_t{firstId} + static_cast<uint64_t>(id);
        if (global > 0x0FFFFFFF) asset.Fail(at + "/id", "the tile's global id is past 268435455");
        // The tile holds the sprite's pointer without owning it, so the sprite must outlive the
        // asset.
        tiles.push_back({static_cast<uint32_t>(global), sprite});
    }
}

uint32_t ReadTileId(const JsonAsset& asset, const std::string& pointer, const json& value) {
    // The type is tested before the value is read, which turns away negative numbers, fractions
    // and strings.
    const bool fits = value.is_number_unsigned() && value.get<uint64_t>() <= 0xFFFFFFFFu;
    if (!fits) asset.Fail(pointer, "expected a tile id from 0 to 4294967295");
    // The flag bits are dropped here, so layers hold plain ids that can be compared with Tile::id.
    return static_cast<uint32_t>(value.get<uint64_t>()) & ~TileMapAsset::FLAG_BITS;
}

// Returns the first map property of that name. `otherwise` is not held to the above-0 rule, which
// lets a caller pass 0 to learn that the property is absent.
float FloatProperty(const JsonAsset& asset, std::string_view propertyName, float otherwise) {
    if (!asset.Has("/properties")) return otherwise;
    const json& list = asset.Array("/properties");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = Index("/properties", i);
        if (asset.String(at + "/name") != propertyName) continue;
        const float value = asset.Float(at + "/value");
        // Written as a negation so that NaN fails too.
        if (!(value > 0)) asset.Fail(at + "/value", "expected a number above 0");
        return value;
    }
    return otherwise;
}

}  // namespace

TileMapAsset TileMapAsset::Load(const fs::path& file, const SpriteLibrary& sprites) {
    return Parse(JsonAsset::Load(file), file.parent_path(), sprites);
}

// `folder` is the base for tileset files and for the images of tilesets embedded in the map.
TileMapAsset TileMapAsset::Parse(const JsonAsset& map, const fs::path& folder, const SpriteLibrary& sprites) {
    TileMapAsset made;
    made.name = map.Name();
    map.Object("");
    if (map.Has("/infinite") && map.Bool("/infinite"))
        map.Fail("/infinite", "infinite maps are not supported: give the map a fixed size");
    const std::string orientation = map.String("/orientation");
    if (orientation != "orthogonal")
        map.Fail("/orientation", "only orthogonal maps are supported (found '" + orientation + "')");
    made.width = map.Int("/width", 1, MAX_CELLS_PER_SIDE);
    made.height = map.Int("/height", 1, MAX_CELLS_PER_SIDE);
    made.tileWidth = map.Int("/tilewidth", 1);
    made.tileHeight = map.Int("/tileheight", 1);
    const float cell = FloatProperty(map, "cellSize", 0);
    const float pixelsPerUnit = FloatProperty(map, "pixelsPerUnit", DEFAULT_PIXELS_PER_UNIT);
    // A given cellSize wins and makes square cells. Otherwise tiles of 64 × 32 pixels at 32 pixels
    // per unit make cells of 2 × 1 units.
    made.cellSize = cell > 0 ? Vec2{cell, cell}
                             : Vec2{static_cast<float>(made.tileWidth) / pixelsPerUnit,
                                    static_cast<float>(made.tileHeight) / pixelsPerUnit};

    // Tilesets: each covers the ids from its firstgid on; the ranges may not overlap.
    const json& tilesets = map.Array("/tilesets");
    for (std::size_t i = 0; i < tilesets.size(); ++i) {
        const std::string at = Index("/tilesets", i);
        const auto firstId = static_cast<uint32_t>(map.Int(at + "/firstgid", 1, 0x0FFFFFFF));
        const std::size_t before = made.tiles.size();
        if (map.Has(at + "/source")) {
            const std::string source = map.String(at + "/source");
            const fs::path file = (folder / source).lexically_normal();
            if (file.extension() != ".tsj" && file.extension() != ".json")
                map.Fail(at + "/source", "only JSON tilesets (.tsj, .json) can be read, not '" + source + "'");
            // Loaded as an asset of its own, so errors point into the tileset file, and its images
            // are found relative to that file's folder, not the map's.
            const JsonAsset tileset = JsonAsset::Load(file, file.generic_string());
            ReadTileset(tileset, "", file.parent_path(), firstId, sprites, made.tiles);
        } else {
            ReadTileset(map, at, folder, firstId, sprites, made.tiles);
        }
        // Compares the ids in use, not whole ranges: a tileset with ids 1 and 10 and another with
        // id 5 go together, while a shared id fails. Only tiles before `before` are checked, as
        // ReadTileset has compared the rest.
        for (std::size_t t = before; t < made.tiles.size(); ++t)
            for (std::size_t earlier = 0; earlier < before; ++earlier)
                if (made.tiles[earlier].id == made.tiles[t].id)
                    map.Fail(at + "/firstgid", "tile " + std::to_string(made.tiles[t].id) +
                                                   " is also in an earlier tileset");
    }
    // FindTile relies on this order; it must be done before the layers are read.
    std::sort(made.tiles.begin(), made.tiles.end(), [](const Tile& a, const Tile& b) { return a.id < b.id; });

    const json& layers = map.Array("/layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string at = Index("/layers", i);
        // Other kinds of layer are skipped before any check, so what they contain cannot make the
        // load fail.
        if (map.String(at + "/type") != "tilelayer") continue;
        if (map.Has(at + "/chunks")) map.Fail(at + "/chunks", "infinite maps are not supported: give the map a fixed size");
        if (map.Has(at + "/encoding") && map.String(at + "/encoding") != "csv")
            map.Fail(at + "/encoding", "only uncompressed CSV layer data can be read (found '" +
                                           map.String(at + "/encoding") + "')");
        if (map.Has(at + "/compression") && !map.String(at + "/compression").empty())
            map.Fail(at + "/compression", "compressed layer data cannot be read (found '" +
                                              map.String(at + "/compression") + "')");
        for (const char* offset : {"/offsetx", "/offsety"})
            if (map.Has(at + offset) && map.Float(at + offset) != 0)
                map.Fail(at + offset, "layer offsets are not supported");
        TileLayer layer;
        layer.name = map.String(at + "/name");
        // Equal lower and upper bounds accept nothing but the map's own size.
        layer.width = map.Int(at + "/width", made.width, made.width);
        layer.height = map.Int(at + "/height", made.height, made.height);
        const json& data = map.Array(at + "/data");
        const std::size_t expected = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        if (data.size() != expected)
            map.Fail(at + "/data", "expected " + std::to_string(expected) + " tile ids (" + std::to_string(layer.width) +
                                       " × " + std::to_string(layer.height) + "), found " + std::to_string(data.size()));
        layer.ids.reserve(expected);
        for (std::size_t c = 0; c < data.size(); ++c) {
            const std::string cellAt = Index(at + "/data", c);
            const uint32_t id = ReadTileId(map, cellAt, data[c]);
            // 0 is an empty cell and needs no tile. Checking here means that every other id kept
            // in a layer has a tile in the table.
            if (id != 0 && !made.FindTile(id)) map.Fail(cellAt, "no tileset has tile " + std::to_string(id));
            layer.ids.push_back(id);
        }
        made.layers.push_back(std::move(layer));
    }
    return made;
}

// The first layer with exactly this name wins; nullptr if there is none. The pointer leads into
// `layers` and lasts no longer than that vector's contents.
const TileLayer* TileMapAsset::FindLayer(std::string_view layerName) const {
    for (const TileLayer& layer : layers)
        if (layer.name == layerName) return &layer;
    return nullptr;
}

// Accepts ids with or without flag bits; 0 and unknown ids give nullptr.
const Tile* TileMapAsset::FindTile(uint32_t id) const {
    id &= ~FLAG_BITS;
    if (id == 0) return nullptr;
    const auto found =
        std::lower_bound(tiles.begin(), tiles.end(), id, [](const Tile& tile, uint32_t wanted) { return tile.id < wanted; });
    // lower_bound stops at the first id not below the wanted one, so equality must still be
    // tested: among 1, 5 and 9, looking for 6 lands on 9 and gives nullptr.
    return found != tiles.end() && found->id == id ? &*found : nullptr;
}
