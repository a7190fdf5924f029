// Laying patterns: the anchor at the lowest-left painted cell of the background, wherever the
// painted area starts; the laying order; and the pattern file's checks.
#include "traps/TrapSpawner.h"

#include <gtest/gtest.h>

#include "board/MergeSystem.h"
#include "core/ObjectPoolMaker.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonAsset.h"
#include "platform/Prefab.h"
#include "platform/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/Tilemap.h"
#include "support/TempDir.h"
#include "traps/TrapBlock.h"
#include "traps/TrapTileHub.h"

namespace {

// A background painted away from the origin (the area starts at cell (3, 2) with a gap in its
// lowest row) on a grid placed at (-10, -6), and a trap spawner over it.
struct OffsetLane {
    // Declared before the engine, which takes its path: members are destroyed in reverse order, so
    // the directory outlives the engine.
    TempDir dir;
    Engine engine{EngineDef{7, dir.Path(), {}, 1.0 / 60, false}};
    Tile ground{1, nullptr};
    Prefab prefab{"TrapBlock", {}, 0, {1, 1, 1}, true, [](GameObject& root) {
        root.AddComponent<SpriteRenderer>();
        root.AddComponent<TrapBlock>();
    }};
    TrapPatternTable table;
    TrapSpawner* spawner = nullptr;
    TrapTileHub* hub = nullptr;

    explicit OffsetLane(std::vector<std::string> rows) {
        TrapPattern pattern;
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and does
        // not compile in a constructor.
        EXPECT_TRUE(TrapPatternTable::ParseRows(rows, pattern));
        // With a single pattern in the table, the spawner has no other one to lay, and the tests
        // can name exact cells.
        table.trapPatterns.push_back(pattern);
        engine.Scenes().Register("Lane", [this](Engine& e) {
            e.CreateObject("MergeSystem").AddComponent<MergeSystem>(MergeTable{});
            GameObject& grid = e.CreateObject("Background");
            grid.transform.localPosition = {-10, -6, 0};
            auto& background = grid.AddComponent<Tilemap>();
            // Cell 5 is painted before cell 3 and cell 4 stays empty, so neither painting order
            // nor an unbroken row can be relied on to find the anchor.
            background.SetTile({5, 2, 0}, &ground);
            background.SetTile({3, 2, 0}, &ground);
            // These rows begin at x = 2, one cell left of the lowest row. Taking the smallest x
            // and the smallest y separately would give (2, 2), which is not painted; the anchor
            // has to be the leftmost cell of the lowest row, (3, 2).
            for (int32_t y = 3; y < 9; ++y)
                for (int32_t x = 2; x < 10; ++x) background.SetTile({x, y, 0}, &ground);
            hub = &e.CreateObject("TrapTileHub").AddComponent<TrapTileHub>(&background);
            auto& pool = e.CreateObject("TrapPool").AddComponent<ObjectPoolMaker>();
            pool.objectPoolInfo = {4, 40, &prefab, nullptr};
            TrapSpawner::Fields fields;
            fields.trapPool = &pool;
            fields.backGroundTilemap = &background;
            fields.trapTileMap = &background;
            fields.trapTiles = {{BlockType::Water}, {BlockType::Fire}};
            fields.patternTable = &table;
            spawner = &e.CreateObject("TrapSpawner").AddComponent<TrapSpawner>(std::move(fields));
        });
        // Loading the scene runs the builder above, which sets hub and spawner; the step after it
        // lets the components start, so the anchor is ready when a test reads it.
        engine.LoadSceneNow("Lane");
        engine.StepFixed();
    }
    // Keeps the order of the hub's list, so comparing the result checks the laying order as well
    // as the positions.
    std::vector<Vec3i> Cells() const {
        std::vector<Vec3i> cells;
        for (const TileDict& entry : hub->tileDatas) cells.push_back(entry.position);
        return cells;
    }
};

TEST(TrapSpawnerTest, APatternLiesOnTheAnchorOfAnAreaAwayFromTheOrigin) {
    OffsetLane lane({"X...X", ".....", "..X..", ".....", "X...."});
    EXPECT_EQ(lane.spawner->anchorPosition, (Vec3i{3, 2, 0}));  // not x = 2 of the rows above
    // Row r and column c of the text land on cell (3 + c, 2 + 4 - r). The X in the middle row, r =
    // 2 and c = 2, goes to (5, 4), and the last row, r = 4, goes to the anchor's own line, y = 2.
    lane.spawner->SpawnTrapByPattern();
    // Laid from the last row up, left to right within a row.
    EXPECT_EQ(lane.Cells(), (std::vector<Vec3i>{{3, 2, 0}, {5, 4, 0}, {3, 6, 0}, {7, 6, 0}}));
    // The first trap laid is the one on cell (3, 2). Cells are 4 units wide and the centre is 2
    // further in, so its block stands at (4, 4, 0) in the world.
    const TrapBlock* first = lane.hub->tileDatas.front().trapBlock;
    // Each block stands on its cell's centre, on the grid placed at (-10, -6).
    EXPECT_EQ(first->GetTransform().Position(), (Vec3{-10 + 3 * 4 + 2, -6 + 2 * 4 + 2, 0}));
}

TEST(TrapSpawnerTest, EmptyAndCornerPatterns) {
    OffsetLane none({".....", ".....", ".....", ".....", "....."});
    none.spawner->SpawnTrapByPattern();
    EXPECT_TRUE(none.Cells().empty());
    // The far end of the first row is the corner opposite the anchor: column 4 and row 0 give (7,
    // 6).
    OffsetLane corner({"....X", ".....", ".....", ".....", "....."});
    corner.spawner->SpawnTrapByPattern();
    EXPECT_EQ(corner.Cells(), (std::vector<Vec3i>{{3 + 4, 2 + 4, 0}}));
}

// A pattern of fewer rows than five fills the trap area from its top line down.
TEST(TrapSpawnerTest, AShortPatternFillsTheAreaFromTheTop) {
    // Both patterns are accepted with their own number of rows: the loader keeps 3 rows as 3 and
    // does not pad them to 5.
    const std::string json =
        R"({"trapTiles": ["Water"], "trapPatterns": [{"rows": ["X....", "..X..", "....X"]}, {"rows": ["XXXXX"]}]})";
    std::vector<TileData> kinds;
    const TrapPatternTable table = TrapPatternTable::FromJson(JsonAsset::Parse(json, "TrapPatterns.json"), &kinds);
    ASSERT_EQ(table.trapPatterns.size(), 2u);
    EXPECT_EQ(table.trapPatterns[0].rows.size(), 3u);
    EXPECT_EQ(table.trapPatterns[0].TrapCount(), 3);
    EXPECT_EQ(table.trapPatterns[1].TrapCount(), 5);

    // The row formula still counts down from y = 6, so three rows use y = 6, 5 and 4, and the
    // lines at y = 3 and 2 get no trap. Aligning a short pattern to the anchor instead would shift
    // it down by two.
    OffsetLane three({"X....", "..X..", "....X"});
    three.spawner->SpawnTrapByPattern();
    // Lines anchor y + 4, + 3 and + 2 only, the last row laid first.
    EXPECT_EQ(three.Cells(), (std::vector<Vec3i>{{3 + 4, 2 + 2, 0}, {3 + 2, 2 + 3, 0}, {3, 2 + 4, 0}}));
    OffsetLane one({"XXXXX"});
    one.spawner->SpawnTrapByPattern();
    for (const Vec3i& cell : one.Cells()) EXPECT_EQ(cell.y, 2 + 4);
}

// Each text has one defect, so the message can be tied to it. The path counts from 0, which makes
// /rows/1 the second row.
TEST(TrapPatternTableTest, BadPatternFilesAreRefusedNamingTheField) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"trapTiles": ["Water"], "trapPatterns": [{"rows": []}]})", "/trapPatterns/0/rows: expected 1 to 5 rows"},
        {R"({"trapTiles": ["Water"], "trapPatterns": [{"rows": [".....", ".....", ".....", ".....", ".....", "....."]}]})",
         "/trapPatterns/0/rows: expected 1 to 5 rows, got 6"},
        {R"({"trapTiles": ["Water"], "trapPatterns": [{"rows": [".....", "....", ".....", ".....", "....."]}]})",
         "/trapPatterns/0/rows/1: expected 5 cells"},
        {R"({"trapTiles": ["Water"], "trapPatterns": [{"rows": [".....", "..o..", ".....", ".....", "....."]}]})",
         "/trapPatterns/0/rows/1: unknown cell 'o'"},
        {R"({"trapTiles": ["Lava"], "trapPatterns": [{"rows": [".....", ".....", ".....", ".....", "....."]}]})",
         "/trapTiles/0: unknown element 'Lava'"},
        {R"({"trapTiles": ["Water"], "trapPatterns": []})", "/trapPatterns: expected at least one pattern"},
    };
    for (const auto& c : cases) {
        std::vector<TileData> kinds;
        try {
            TrapPatternTable::FromJson(JsonAsset::Parse(c.json, "TrapPatterns.json"), &kinds);
            // Records the failure without leaving the loop, so the remaining cases are still
            // tried.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AssetError& e) {
            // Looks for the expected text anywhere in the message, so a case may give only its
            // beginning, as the empty rows case does by leaving out the count.
            EXPECT_NE(std::string(e.what()).find(std::string("TrapPatterns.json: ") + c.message), std::string::npos)
                << e.what();
        }
    }
}

TEST(TrapPatternTableTest, LookUpByIndexAndAutoIndexing) {
    TrapPatternTable table;
    table.trapPatterns.resize(3);
    table.trapPatterns[0].index = 4;
    // Two patterns share index 4 on purpose: the lookup returns the earlier one, and an index that
    // no pattern has gives null.
    table.trapPatterns[1].index = 4;
    EXPECT_EQ(table.GetPattern(4), &table.trapPatterns[0]);
    EXPECT_EQ(table.GetPattern(9), nullptr);
    // Replaces the indices with the positions 0, 1 and 2, which also separates the two that shared
    // 4. The lookup returns a pointer into the vector, so resizing the vector can leave an earlier
    // result dangling.
    table.AutoIndexing();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(table.GetPattern(k), &table.trapPatterns[static_cast<std::size_t>(k)]);
}

}  // namespace
