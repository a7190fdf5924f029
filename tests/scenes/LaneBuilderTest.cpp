// The lane as the game scene builds it from assets/maps/Lane.tmj: every spawn point reaches
// the goal, a map without a way refuses to load naming the map and the cell, and a crowd of
// 200 slimes stays on the walkable cells for a whole wave.
#include "scenes/LaneBuilder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lane/LaneFixture.h"
#include "platform/JsonAsset.h"
#include "platform/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/tilemap/TileMapAsset.h"
#include "support/TempDir.h"

namespace {

using LaneBuilderTest = LaneFixture;

TEST_F(LaneBuilderTest, EverySpawnPointWalksToTheGoal) {
    const NavMesh& mesh = engine->Navigation();
    ASSERT_TRUE(mesh.HasMesh());
    const auto& points = Spawner().GetFields().slimeSpawnPoint;
    ASSERT_GE(points.size(), 2u);
    for (const Transform* point : points) {
        const NavPath path = mesh.FindPath(point->Position(), GoalPosition());
        EXPECT_TRUE(path.complete) << point->GetGameObject().name;
        EXPECT_TRUE(mesh.IsReachable(point->Position(), GoalPosition())) << point->GetGameObject().name;
    }
    // The trap area's anchor is the lowest-left painted cell, and the 5 × 5 area is walkable.
    const Vec3i anchor = Traps().anchorPosition;
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_TRUE(mesh.Grid().IsWalkable({anchor.x + x, anchor.y + y})) << x << ", " << y;
}

TEST(LaneCellsTest, ASpawnPointWithoutAWayToTheGoalIsRefusedNamingTheMapAndTheCell) {
    TempDir dir;
    SpriteLibrary sprites;
    sprites.LoadFolder(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "sprites");
    // A copy of the lane with its middle column of the field (and the rock's sides) cut.
    nlohmann::json map = nlohmann::json::parse(std::ifstream(std::filesystem::path(SLIMELANE_TEST_ASSETS) / "maps/Lane.tmj"));
    for (auto& layer : map["layers"])
        if (layer["name"] == "Background")
            for (int row = 0; row < 7; ++row) layer["data"][static_cast<std::size_t>(row * 11 + 3)] = 0;
    map["tilesets"][0]["source"] = (std::filesystem::path(SLIMELANE_TEST_ASSETS) / "maps/lane.tsj").string();
    const auto file = dir.Path() / "Cut.tmj";
    std::ofstream(file) << map.dump();
    const TileMapAsset asset = TileMapAsset::Load(file, sprites);
    try {
        LaneBuilder::ReadCells(asset, LaneLayout{}, file.string());
        ADD_FAILURE() << "a cut lane was accepted";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find("the spawn point at cell (0, 4) has no path to the goal at cell (10, 3)"), std::string::npos)
            << what;
    }
}

TEST_F(LaneBuilderTest, TwoHundredSlimesStayOnTheWalkableCellsForAWholeWave) {
    const NavMesh& mesh = engine->Navigation();
    int outside = 0;
    std::size_t most = 0;
    engine->SetTimeScale(4);  // fewer, longer steps: the crowd is tested at four times the pace
    Spawner().SpawnSlime(200);
    for (int frame = 0; frame < 60 * 120 && (Spawner().SlimesToRelease() > 0 || !Spawner().slimes.empty()); ++frame) {
        Frames(1);
        most = std::max(most, Spawner().slimes.size());
        for (const Slime* slime : Spawner().slimes)
            if (!mesh.IsOnMesh(slime->GetTransform().Position())) ++outside;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(most, 50u);  // a crowd, not a queue (one at a time would hold about a dozen)
    EXPECT_EQ(ThePlayer().SlimeCount(), 200);  // no traps: every one arrives, and the wave is over
    EXPECT_TRUE(Spawner().slimes.empty());
}

}  // namespace
