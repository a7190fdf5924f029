// The navigation mesh as the scene loader sees it: built from walkable cells in the world's
// x-y plane, with path and reachability queries and the first cell that cannot reach a goal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"

namespace {

// Rows as drawn, top row first: '.' walkable, anything else not.
NavGrid Draw(const std::vector<std::string>& rows, float cellSize = 4, Vec2 origin = {}) {
    NavGrid grid(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), cellSize, origin, false);
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x)
            grid.SetWalkable({x, y}, rows[static_cast<std::size_t>(grid.height - 1 - y)][static_cast<std::size_t>(x)] == '.');
    return grid;
}

// A ring around a walled room (an island) and a dead column on the right that no cell of
// the ring reaches.
const std::vector<std::string> RING = {
    "........##",  // row 4
    ".######.#.",  // row 3
    ".#....#.#.",  // row 2
    ".######.#.",  // row 1
    "........#.",  // row 0
};

// Every point of every segment of the path lies on the mesh.
void ExpectWalkable(const NavMesh& nav, const NavPath& path) {
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        for (int s = 0; s <= 20; ++s) {
            const Vec3 a = path.corners[i - 1], b = path.corners[i];
            const float t = static_cast<float>(s) / 20;
            const Vec3 p = a + (b - a) * t;
            EXPECT_TRUE(nav.IsOnMesh(p)) << "segment " << i << " leaves the mesh at " << p.x << ", " << p.y;
        }
}

TEST(NavMeshTest, ReachabilityFollowsTheWalkableCells) {
    NavMesh nav;
    const NavGrid grid = Draw(RING);
    ASSERT_TRUE(nav.Build(grid));
    struct Case {
        const char* what;
        Vec2i from, to;
        bool reachable;
        bool pathComplete;  // FindPath moves points up to a cell off the mesh onto it
    };
    const std::vector<Case> cases = {
        {"along the bottom row", {0, 0}, {7, 0}, true, true},
        {"around the room, through the top row", {0, 2}, {7, 2}, true, true},
        {"into the walled room", {0, 2}, {3, 2}, false, false},
        {"out of the walled room", {4, 2}, {0, 0}, false, false},
        {"inside the walled room", {2, 2}, {5, 2}, true, true},
        {"to the dead column", {7, 0}, {9, 1}, false, false},
        {"from a wall", {8, 1}, {7, 1}, false, true},
        {"off the grid", {-1, 0}, {0, 0}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nav.IsReachable(grid.CellCenter(c.from), grid.CellCenter(c.to)), c.reachable);
        const NavPath path = nav.FindPath(grid.CellCenter(c.from), grid.CellCenter(c.to));
        EXPECT_EQ(path.complete, c.pathComplete);
        if (c.reachable) {
            ASSERT_TRUE(path.complete);
            ASSERT_GE(path.corners.size(), 2u);
            EXPECT_NEAR(path.corners.front().x, grid.CellCenter(c.from).x, 1e-3);
            EXPECT_NEAR(path.corners.back().y, grid.CellCenter(c.to).y, 1e-3);
            ExpectWalkable(nav, path);
        }
    }
}

TEST(NavMeshTest, APathAroundTheRoomTurnsItsCornersAndStaysOnTheCells) {
    NavMesh nav;
    const NavGrid grid = Draw(RING);
    ASSERT_TRUE(nav.Build(grid));
    const NavPath path = nav.FindPath(grid.CellCenter({0, 2}), grid.CellCenter({7, 2}));
    ASSERT_TRUE(path.complete);
    // Left column up (or down), along the row, down (or up) the right column: two turns.
    EXPECT_EQ(path.corners.size(), 4u);
    ExpectWalkable(nav, path);
    // Edges are walkable: the shortest way turns exactly at the inner corners of the ring.
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += (path.corners[i] - path.corners[i - 1]).Length();
    EXPECT_NEAR(length, 24 + 2 * std::hypot(2.0f, 6.0f), 1e-3);
}

TEST(NavMeshTest, APathToAnUnreachablePointEndsAsCloseAsTheWalkAllows) {
    NavMesh nav;
    const NavGrid grid = Draw({"...#.."});
    ASSERT_TRUE(nav.Build(grid));
    const NavPath path = nav.FindPath(grid.CellCenter({0, 0}), grid.CellCenter({5, 0}));
    EXPECT_FALSE(path.complete);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 12, 1e-3);  // the right edge of cell 2, next to the wall
    EXPECT_FALSE(nav.IsReachable(grid.CellCenter({0, 0}), grid.CellCenter({5, 0})));
}

TEST(NavMeshTest, WorldXYMapsToTheGridWithItsOriginAndCellSize) {
    NavMesh nav;
    // An L: the bottom row and the left column, three cells each, origin off zero.
    const NavGrid grid = Draw({".##", ".##", "..."}, 2, {-10, 5});
    ASSERT_TRUE(nav.Build(grid));
    struct Case {
        Vec3 world;
        bool onMesh;
    };
    const std::vector<Case> cases = {
        {{-9, 6}, true},          // cell (0, 0)
        {{-5, 6}, true},          // cell (2, 0)
        {{-9, 10}, true},         // cell (0, 2)
        {{-5, 10}, false},        // cell (2, 2): x and y swapped would make it walkable
        {{-7, 8}, false},         // cell (1, 1)
        {{-10, 5}, true},         // the origin corner
        {{-4, 7}, true},          // the top-right corner of cell (2, 0): edges count
        {{-4.01f, 7.01f}, false}, // just above it
        {{-9, 4.9f}, false},      // below the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.world.x) + ", " + std::to_string(c.world.y));
        EXPECT_EQ(nav.IsOnMesh(c.world), c.onMesh);
    }
    const NavPath path = nav.FindPath({-5, 6, 0}, {-9, 10, 0});
    ASSERT_TRUE(path.complete);
    ASSERT_EQ(path.corners.size(), 3u);  // around the inner corner of the L, at (-8, 7)
    EXPECT_NEAR(path.corners[1].x, -8, 1e-3);
    EXPECT_NEAR(path.corners[1].y, 7, 1e-3);
    EXPECT_EQ(path.corners[1].z, 0);
}

TEST(NavMeshTest, TheFirstCellThatCannotReachTheGoalIsReported) {
    NavMesh nav;
    const NavGrid grid = Draw(RING);
    ASSERT_TRUE(nav.Build(grid));
    struct Case {
        const char* what;
        std::vector<Vec2i> spawns;
        Vec2i goal;
        std::optional<Vec2i> expected;
    };
    const std::vector<Case> cases = {
        {"every spawn reaches", {{0, 0}, {7, 1}, {0, 4}}, {7, 4}, std::nullopt},
        {"the first one in the list that does not", {{0, 0}, {3, 2}, {9, 1}}, {7, 4}, Vec2i{3, 2}},
        {"a spawn on a wall", {{0, 0}, {8, 0}}, {7, 4}, Vec2i{8, 0}},
        {"a spawn off the grid", {{10, 0}}, {7, 4}, Vec2i{10, 0}},
        {"a goal on a wall: the first spawn", {{0, 0}, {7, 1}}, {8, 1}, Vec2i{0, 0}},
        {"inside the room, the room reaches", {{2, 2}, {5, 2}}, {4, 2}, std::nullopt},
        {"no spawns", {}, {7, 4}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(nav.FirstUnreachableCell(c.spawns, c.goal), c.expected);
    }
    // Over the whole grid, row by row from row 0: the dead column's bottom cell.
    EXPECT_EQ(nav.FirstUnreachableCell(Vec2i{0, 0}), (Vec2i{9, 0}));
    EXPECT_EQ(nav.FirstUnreachableCell(Vec2i{9, 0}), (Vec2i{0, 0}));
}

TEST(NavMeshTest, AGridThatCannotBeBuiltIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        NavGrid grid;
        const char* reason;
    };
    NavGrid shortFlags(3, 2, 4, {});
    shortFlags.walkable.pop_back();
    const std::vector<Case> cases = {
        {"no walkable cell", NavGrid(3, 2, 4, {}, false), "no walkable cell"},
        {"flags for fewer cells", shortFlags, "5 walkable flags for 3 x 2 cells"},
        {"no cells", NavGrid(0, 2, 4, {}), "positive width"},
        {"no cell size", NavGrid(3, 2, 0, {}), "positive width, height and cell size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMesh nav;
        ASSERT_TRUE(nav.Build(Draw({"..."})));
        std::string error;
        EXPECT_FALSE(nav.Build(c.grid, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(nav.HasMesh());
        EXPECT_FALSE(nav.IsOnMesh({2, 2, 0}));
    }
}

}  // namespace
