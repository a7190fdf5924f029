// Tile maps from Tiled JSON files: which cells a layer paints (rows run down in the file, cell
// y runs up in the world), tile ids with their flip flags masked off, cells and world points
// both ways, tiles laid and cleared at run time, what the renderer hands the backend, and
// the files the loader refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HookRecorder.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/tilemap/TileMapAsset.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapRenderer.h"

namespace {

// Fills in the name alone; the tests here tell sprites apart by name, so the other members keep
// their defaults.
Sprite Named(const std::string& name) {
    Sprite sprite;
    sprite.name = name;
    return sprite;
}

// Built from the path of this source file, so the test data is found beside it and needs no
// copying. If the compiler is given a relative path, it resolves against the directory the tests
// run in.
const std::filesystem::path DATA = std::filesystem::path(__FILE__).parent_path() / "data" / "tilemap";

// The names are folder and file below a folder called `sprites`, without the extension: the loader
// turns the image `../sprites/traps/Nope.png` into `traps/Nope` and looks that up. Lane.tmj uses
// all five, so taking one out makes the map refuse to load in the tests that read it.
SpriteLibrary TestSprites() {
    SpriteLibrary sprites;
    for (const char* name : {"lane/LaneGrass", "lane/LaneStone", "lane/LaneEdge", "traps/TrapFire", "traps/TrapWater"})
        sprites.Add(Named(name));
    return sprites;
}

// The order of the members matters. `map` is loaded with `sprites`, so the library is built first,
// and `engine` needs the path of `dir`. Destruction runs the other way round: the engine goes
// first, while the map, its tiles and the sprites they point to still exist.
class TileMapTest : public ::testing::Test {
protected:
    // `layer` serves as the name of the object and of the layer to load, so it must be a tile
    // layer of the map, or LoadLayer throws. The object has no parent, which makes its local
    // position its world position too. The engine owns the component; the reference is only
    // borrowed.
    Tilemap& MakeTilemap(const char* layer, Vec3 position = {}) {
        GameObject& object = engine.CreateObject(layer);
        object.transform.localPosition = position;
        Tilemap& tilemap = object.AddComponent<Tilemap>();
        tilemap.LoadLayer(map, layer);
        return tilemap;
    }

    SpriteLibrary sprites = TestSprites();
    TileMapAsset map = TileMapAsset::Load(DATA / "Lane.tmj", sprites);  // outlives the engine's tilemaps
    TempDir dir;
    LogCapture log;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
};

// Keeps an unpainted cell ("none") apart from a tile that has no sprite ("no sprite"), since the
// tilemap counts the second as present. The pointer returned for a name belongs to the sprite, so
// it must not be kept longer than the sprite lives.
const char* SpriteOf(const Tilemap& tilemap, Vec3i cell) {
    const Tile* tile = tilemap.GetTile(cell);
    return !tile ? "none" : tile->sprite ? tile->sprite->name.c_str() : "no sprite";
}

TEST_F(TileMapTest, TheMapHasItsSizeCellSizeAndTileLayers) {
    EXPECT_EQ(map.Width(), 4);
    EXPECT_EQ(map.Height(), 3);
    EXPECT_EQ(map.CellSize(), (Vec2{4, 4}));  // 128-pixel tiles at 32 pixels per world unit
    ASSERT_EQ(map.Layers().size(), 2u);       // the object layer is skipped
    EXPECT_EQ(map.Layers()[0].name, "Ground");
    EXPECT_EQ(map.Layers()[1].name, "Traps");
    EXPECT_EQ(map.FindTile(10)->sprite->name, "traps/TrapFire");  // embedded tileset from firstgid 10
    // The highest bit is a flip flag. With it masked off, 0x80000002 leaves 2, so the lookup
    // accepts ids just as they stand in a layer's data.
    EXPECT_EQ(map.FindTile(0x80000002u)->id, 2u);
    // Id 4 lies in the gap between the first tileset, whose ids used here are 1 to 3, and the
    // second, which starts at 10. A lookup by an unknown id gives null and does not throw.
    EXPECT_EQ(map.FindTile(4), nullptr);
}

// The map is 3 rows high, so row r of the file becomes cell y = 2 - r: row 0 lands on y 2 and row
// 2 on y 0. Cells outside the map are asked for as well, and must answer like empty ones.
TEST_F(TileMapTest, TheTopRowOfTheFileIsTheTopRowOfCellsAndFlipFlagsAreIgnored) {
    const Tilemap& ground = MakeTilemap("Ground");
    struct Case {
        Vec3i cell;
        const char* sprite;
    };
    const Case cases[] = {
        // the file's bottom row (row 2) is cell row 0
        {{0, 0, 0}, "lane/LaneGrass"},
        {{1, 0, 0}, "lane/LaneEdge"},
        {{2, 0, 0}, "lane/LaneGrass"},  // id 1 flipped vertically and diagonally
        {{3, 0, 0}, "lane/LaneEdge"},   // id 3 with the hexagonal rotation bit
        {{0, 1, 0}, "lane/LaneGrass"},
        {{1, 1, 0}, "lane/LaneStone"},
        {{2, 1, 0}, "lane/LaneStone"},  // id 2 flipped horizontally
        {{3, 1, 0}, "none"},
        {{0, 2, 0}, "none"},            // the file's top row is empty
        {{-1, 0, 0}, "none"},
        {{0, 3, 0}, "none"},
        {{4, 0, 0}, "none"},
        {{1, 1, 5}, "lane/LaneStone"},  // grids are flat: z is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        EXPECT_STREQ(SpriteOf(ground, c.cell), c.sprite);
        // HasTile must agree with GetTile for each cell, including those beyond the map's edges.
        EXPECT_EQ(ground.HasTile(c.cell), std::string(c.sprite) != "none");
    }
    // A box is its lowest cell followed by its size. It fits the painted cells and not the map:
    // the empty top row is left out, so the height is 2 where the map has 3.
    EXPECT_EQ(ground.CellBounds(), (CellBox{{0, 0, 0}, {4, 2, 1}}));
    // Two painted rows of 4 cells make 8, less the gap at (3, 1).
    EXPECT_EQ(ground.TileCount(), 7);

    const Tilemap& traps = MakeTilemap("Traps");
    EXPECT_STREQ(SpriteOf(traps, {1, 2, 0}), "traps/TrapFire");
    EXPECT_STREQ(SpriteOf(traps, {3, 0, 0}), "traps/TrapWater");
    // Two traps, at (1, 2) and (3, 0), span x 1 to 3 and y 0 to 2. The box covers the empty cells
    // between them too.
    EXPECT_EQ(traps.CellBounds(), (CellBox{{1, 0, 0}, {3, 3, 1}}));
}

// A cell's corner is the object's position plus the cell times 4, and its centre lies 2 further
// along x and y. Cell (3, 2) gives x = -8 + 12 = 4 and y = 2 + 8 = 10. The values are small whole
// numbers that floats hold exactly, so they can be compared without a tolerance.
TEST_F(TileMapTest, CellsAndWorldPointsMapBothWaysFromTheObjectsPosition) {
    const Tilemap& ground = MakeTilemap("Ground", {-8, 2, 1});
    struct Case {
        Vec3i cell;
        Vec3 corner;
        Vec3 center;
    };
    const Case cases[] = {
        {{0, 0, 0}, {-8, 2, 1}, {-6, 4, 1}},
        {{3, 2, 0}, {4, 10, 1}, {6, 12, 1}},
        {{-1, -1, 0}, {-12, -2, 1}, {-10, 0, 1}},
        {{10, -4, 0}, {32, -14, 1}, {34, -12, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cell.x) + "," + std::to_string(c.cell.y));
        EXPECT_EQ(ground.CellToWorld(c.cell), c.corner);
        EXPECT_EQ(ground.GetCellCenterWorld(c.cell), c.center);
        EXPECT_EQ(ground.WorldToCell(c.corner), c.cell);
        EXPECT_EQ(ground.WorldToCell(c.center), c.cell);
        // The cell is 4 wide, so 3.999 from its corner is still inside. Together with the corner
        // itself this pins the range as closed below and open above, which gives a point on an
        // edge just one owner.
        EXPECT_EQ(ground.WorldToCell(c.corner + Vec3{3.999f, 3.999f, 0}), c.cell);
    }
    struct Point {
        Vec3 world;
        Vec3i cell;
    };
    // The first point is 0.001 left of the object: -0.001 / 4 truncates to 0 but floors to -1. The
    // second is exactly 4 to the right, which is already cell 1. The last sits 0.001 below the
    // object, hence row -1, and its z of 7 has no effect.
    const Point points[] = {
        {{-8.001f, 2, 0}, {-1, 0, 0}},  // floor, not truncation, left of the origin
        {{-4, 5.999f, 0}, {1, 0, 0}},   // a shared edge belongs to the cell above and right
        {{-7, 1.999f, 7}, {0, -1, 0}},
    };
    for (const Point& p : points) EXPECT_EQ(ground.WorldToCell(p.world), p.cell);
}

TEST_F(TileMapTest, TilesLaidAtRunTimeGrowTheBoundsAndClearingEmptiesThem) {
    Tilemap& traps = MakeTilemap("Traps");
    // A tile that is not in the map. SetTile keeps the address it is given and makes no copy, as
    // the check on GetTile shows, so a tile laid this way must stay alive for as long as a cell
    // refers to it.
    const Tile trap{99, sprites.Find("traps/TrapFire")};
    traps.SetTile({-2, 5, 0}, &trap);  // outside the loaded area
    EXPECT_EQ(traps.GetTile({-2, 5, 0}), &trap);
    // The box now has to hold (1, 2), (3, 0) and (-2, 5): x from -2 to 3 is 6 cells, y from 0 to 5
    // is 6 as well. Growing towards negative x must not shift the tiles already there.
    EXPECT_EQ(traps.CellBounds(), (CellBox{{-2, 0, 0}, {6, 6, 1}}));
    EXPECT_STREQ(SpriteOf(traps, {3, 0, 0}), "traps/TrapWater");  // the loaded tiles stay put

    traps.SetTile({-2, 5, 0}, nullptr);
    traps.SetTile({3, 0, 0}, nullptr);
    // Only (1, 2) is left. The bounds shrink when a tile at the edge goes, so they can't just be
    // widened by SetTile and left at that.
    EXPECT_EQ(traps.CellBounds(), (CellBox{{1, 2, 0}, {1, 1, 1}}));
    traps.SetTile({50, 50, 0}, nullptr);  // clearing a cell never painted does nothing
    EXPECT_EQ(traps.TileCount(), 1);

    traps.ClearAllTiles();
    EXPECT_TRUE(traps.CellBounds().Empty());
    EXPECT_FALSE(traps.HasTile({1, 2, 0}));

    // A tilemap that never loaded a layer can be painted too. Its box starts at the first tile and
    // is not stretched to include the origin.
    Tilemap& fresh = engine.CreateObject("Fresh").AddComponent<Tilemap>();
    EXPECT_TRUE(fresh.CellBounds().Empty());
    fresh.SetTile({7, -3, 0}, &trap);
    EXPECT_EQ(fresh.CellBounds(), (CellBox{{7, -3, 0}, {1, 1, 1}}));
}

// The order is by row from the highest y down, and from left to right within a row, so tiles lower
// on the screen come later and cover those behind them.
TEST_F(TileMapTest, TheRendererHandsOutEachDrawnCellBackToFront) {
    Tilemap& ground = MakeTilemap("Ground", {100, 0, 0});
    auto& renderer = ground.GetGameObject().AddComponent<TilemapRenderer>();
    const Tile invisible{42, nullptr};
    // Fills the one gap in the two rows. The tilemap then holds 8 tiles, yet the renderer must
    // still report 7, and the callback can take a reference to the sprite because a tile without
    // one is never passed on.
    ground.SetTile({3, 1, 0}, &invisible);  // present, but nothing to draw
    std::vector<std::string> drawn;
    std::vector<Rect> rects;
    renderer.ForEachDrawn([&](const Rect& world, const Sprite& sprite) {
        drawn.push_back(sprite.name);
        rects.push_back(world);
    });
    EXPECT_EQ(drawn, (std::vector<std::string>{"lane/LaneGrass", "lane/LaneStone", "lane/LaneStone", "lane/LaneGrass",
                                               "lane/LaneEdge", "lane/LaneGrass", "lane/LaneEdge"}));
    // Rectangles are in world units from the lower left corner. The first is cell (0, 1): x = 100
    // + 0, y = 0 + 4. The last is cell (3, 0): x = 100 + 3 × 4 = 112, y = 0.
    EXPECT_EQ(rects.front(), (Rect{100, 4, 4, 4}));   // top row first, from the left
    EXPECT_EQ(rects.back(), (Rect{112, 0, 4, 4}));
}

// Without a property the tile size is divided by 32: 64 × 32 pixels give 2 × 1. `pixelsPerUnit`
// replaces the divisor, so 16 gives 4 × 2. `cellSize` sets both sides directly, which makes the
// cell square although the tile is not.
TEST(TileMapCellSizeTest, TheMapMaySayItsCellSizeOrItsPixelsPerUnit) {
    struct Case {
        const char* properties;
        Vec2 cellSize;
    };
    const Case cases[] = {
        {"[]", {2, 1}},
        {R"([{"name": "cellSize", "type": "float", "value": 4}])", {4, 4}},
        {R"([{"name": "pixelsPerUnit", "type": "float", "value": 16}])", {4, 2}},
    };
    // An empty library is enough, as the map has no tilesets and so looks up no sprite.
    const SpriteLibrary sprites;
    for (const Case& c : cases) {
        const std::string text = R"({"orientation": "orthogonal", "width": 1, "height": 1, "tilewidth": 64,
            "tileheight": 32, "layers": [], "tilesets": [], "properties": )" + std::string(c.properties) + "}";
        EXPECT_EQ(TileMapAsset::Parse(JsonAsset::Parse(text, "map.tmj"), ".", sprites).CellSize(), c.cellSize)
            << c.properties;
    }
}

// Works on its own copy and goes on searching after the inserted text, so a replacement that
// contains `from` is not replaced again. `from` must not be empty: it would be found at each new
// position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each case spoils one thing in a copy of the good map, writes it out and loads it, so the field
// named in the error can only come from that damage. Messages have the form file, JSON path of the
// field, reason; for a fault in an external tileset the file is the tileset, not the map.
TEST(TileMapLoaderTest, ABrokenMapIsRefusedNamingTheFileAndTheField) {
    using nlohmann::json;
    struct Case {
        const char* what;
        // Gets the whole document by reference, so it may change a field, erase one or, as in "not
        // a map", replace the root itself.
        std::function<void(json&)> damage;
        const char* error;    // MAP: the map file, DIR: its folder
        bool prefix = false;  // the rest of the message comes from the file system
    };
    const std::vector<Case> cases = {
        {"infinite", [](json& m) { m["infinite"] = true; },
         "MAP: /infinite: infinite maps are not supported: give the map a fixed size"},
        {"isometric", [](json& m) { m["orientation"] = "isometric"; },
         "MAP: /orientation: only orthogonal maps are supported (found 'isometric')"},
        {"base64 data",
         [](json& m) {
             m["layers"][0]["encoding"] = "base64";
             // No longer an array of 12 ids, yet the error expected is the one about the encoding:
             // that has to be checked before the data is read.
             m["layers"][0]["data"] = "AAAAAA==";
         },
         "MAP: /layers/0/encoding: only uncompressed CSV layer data can be read (found 'base64')"},
        {"compressed data", [](json& m) { m["layers"][0]["compression"] = "zlib"; },
         "MAP: /layers/0/compression: compressed layer data cannot be read (found 'zlib')"},
        {"a cell short", [](json& m) { m["layers"][1]["data"].erase(0); },
         "MAP: /layers/1/data: expected 12 tile ids (4 × 3), found 11"},
        {"a layer of another size", [](json& m) { m["layers"][0]["width"] = 5; },
         "MAP: /layers/0/width: expected an integer from 4 to 4"},
        {"a tile no tileset has", [](json& m) { m["layers"][0]["data"][3] = 99; },
         "MAP: /layers/0/data/3: no tileset has tile 99"},
        {"a negative tile id", [](json& m) { m["layers"][0]["data"][0] = -1; },
         "MAP: /layers/0/data/0: expected a tile id from 0 to 4294967295"},
        {"a tile id past 32 bits", [](json& m) { m["layers"][0]["data"][0] = 4294967296ull; },
         "MAP: /layers/0/data/0: expected a tile id from 0 to 4294967295"},
        {"a layer offset", [](json& m) { m["layers"][0]["offsetx"] = 16; },
         "MAP: /layers/0/offsetx: layer offsets are not supported"},
        {"an XML tileset", [](json& m) { m["tilesets"][0]["source"] = "tilesets/Ground.tsx"; },
         "MAP: /tilesets/0/source: only JSON tilesets (.tsj, .json) can be read, not 'tilesets/Ground.tsx'"},
        {"a missing tileset file", [](json& m) { m["tilesets"][0]["source"] = "tilesets/Gone.tsj"; },
         "DIR/tilesets/Gone.tsj: ", true},
        {"a broken external tileset", [](json& m) { m["tilesets"][0]["source"] = "tilesets/Bad.tsj"; },
         "DIR/tilesets/Bad.tsj: /tiles/1/image: no sprite named 'lane/Nope'"},
        {"a single-image tileset", [](json& m) { m["tilesets"][1]["image"] = "../sprites/traps/Sheet.png"; },
         "MAP: /tilesets/1/image: single-image tilesets are not supported: make it a collection of images"},
        {"an unknown sprite", [](json& m) { m["tilesets"][1]["tiles"][0]["image"] = "../sprites/traps/Nope.png"; },
         "MAP: /tilesets/1/tiles/0/image: no sprite named 'traps/Nope'"},
        {"an image outside the sprites", [](json& m) { m["tilesets"][1]["tiles"][0]["image"] = "../art/TrapFire.png"; },
         "MAP: /tilesets/1/tiles/0/image: the image '../art/TrapFire.png' is not in a folder named sprites"},
        {"overlapping tilesets", [](json& m) { m["tilesets"][1]["firstgid"] = 3; },
         "MAP: /tilesets/1/firstgid: tile 3 is also in an earlier tileset"},
        {"a tile id twice in an embedded tileset",
         [](json& m) { m["tilesets"][1]["tiles"][1]["id"] = m["tilesets"][1]["tiles"][0]["id"]; },
         "MAP: /tilesets/1/tiles/1/id: tile id 0 is listed twice in the tileset (also /tilesets/1/tiles/0)"},
        {"a tile id twice in an external tileset", [](json& m) { m["tilesets"][0]["source"] = "tilesets/Twice.tsj"; },
         "DIR/tilesets/Twice.tsj: /tiles/1/id: tile id 0 is listed twice in the tileset (also /tiles/0)"},
        {"no tilesets", [](json& m) { m.erase("tilesets"); }, "MAP: /tilesets: missing"},
        {"not a map", [](json& m) { m = json::array(); }, "MAP: /: expected an object"},
    };
    const SpriteLibrary sprites = TestSprites();
    const json lane = json::parse(Storage::ReadWholeFile(DATA / "Lane.tmj").text);
    const std::string ground = Storage::ReadWholeFile(DATA / "tilesets" / "Ground.tsj").text;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so files written for one can't help or disturb the next.
        TempDir dir;
        std::filesystem::create_directories(dir.Path() / "tilesets");
        dir.Write("tilesets/Ground.tsj", ground);
        // The second tile's image now leads to `lane/Nope`, which the library lacks. The other
        // tiles stay valid, so the error must point at /tiles/1.
        dir.Write("tilesets/Bad.tsj", Replace(ground, "LaneStone", "Nope"));
        json twice = json::parse(ground);
        twice["tiles"][1]["id"] = twice["tiles"][0]["id"];
        dir.Write("tilesets/Twice.tsj", twice.dump());
        // Damage goes to a copy, because the next case starts from the intact map.
        json damaged = lane;
        c.damage(damaged);
        dir.Write("map.tmj", damaged.dump());
        // The map's path is expected as the platform writes it, since it is passed to Load that
        // way. The folder is written with forward slashes, to match the `/tilesets/` that follows
        // it in the expected text.
        const std::string expected =
            Replace(Replace(c.error, "MAP", (dir.Path() / "map.tmj").string()), "DIR", dir.Path().generic_string());
        try {
            TileMapAsset::Load(dir.Path() / "map.tmj", sprites);
            // Reached only if the load went through. It records the failure without throwing, so
            // the remaining cases still run. An exception of another type is not caught below and
            // fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            const std::string message = e.what();
            if (c.prefix)
                EXPECT_EQ(message.substr(0, expected.size()), expected) << message;
            else
                EXPECT_EQ(message, expected);
        }
    }
}

// The loaded map remembers the path it came from, so an error raised later, when a layer is
// picked, can still name the file.
TEST(TileMapLoaderTest, AMissingLayerIsAnAssetErrorNamingTheMap) {
    TempDir dir;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    const SpriteLibrary sprites = TestSprites();
    const TileMapAsset map = TileMapAsset::Load(DATA / "Lane.tmj", sprites);
    Tilemap& tilemap = engine.CreateObject("Lane").AddComponent<Tilemap>();
    try {
        tilemap.LoadLayer(map, "Marks");  // an object layer, not a tile layer
        ADD_FAILURE() << "loaded";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), (DATA / "Lane.tmj").string() + ": no tile layer named 'Marks'");
    }
}

}  // namespace
