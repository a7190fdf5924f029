// Navigation agents as game code sees them: they walk to their destination over the walkable
// cells, stop and resume, avoid each other, leave and rejoin the crowd with their object, and
// write their position to the transform's x-y only.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMesh.h"
#include "support/TempDir.h"

namespace {

NavGrid Draw(const std::vector<std::string>& rows, float cellSize = 4) {
    NavGrid grid(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), cellSize, {}, false);
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x)
            grid.SetWalkable({x, y}, rows[static_cast<std::size_t>(grid.height - 1 - y)][static_cast<std::size_t>(x)] == '.');
    return grid;
}

const std::vector<std::string> CORRIDOR = {".........."};

// Walls, a hole and a walled room on a lane-like map.
const std::vector<std::string> WALLED = {
    "..........",
    "...#......",
    "...#..#...",
    "......#.#.",
    "....###...",
    "..........",
};

float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// On a walkable cell, or on its edge within `slack` world units.
bool OnWalkable(const NavGrid& grid, Vec3 p, float slack = 1e-3f) {
    for (const float dx : {-slack, slack})
        for (const float dy : {-slack, slack})
            if (grid.IsWalkable(grid.CellAt({p.x + dx, p.y + dy, 0}))) return true;
    return false;
}

class NavAgentTest : public ::testing::Test {
protected:
    void Build(const std::vector<std::string>& rows) {
        grid = Draw(rows);
        std::string error;
        ASSERT_TRUE(engine.Navigation().Build(grid, &error)) << error;
    }
    NavAgent& Agent(Vec2i cell, AgentDef def = {}, const char* name = "Slime") {
        GameObject& object = engine.CreateObject(name);
        object.transform.localPosition = grid.CellCenter(cell);
        return object.AddComponent<NavAgent>(def);
    }
    Vec3 At(const NavAgent& agent) const { return agent.GetTransform().Position(); }
    // Steps until `done` or `limit` frames; returns the frames stepped.
    template <class F>
    int StepUntil(F&& done, int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.StepFixed();
            if (done()) return frame;
        }
        return limit + 1;
    }

    TempDir dir;
    Engine engine{EngineDef{0, dir.Path(), {}, 1.0 / 60, false}};
    NavGrid grid;
};

TEST_F(NavAgentTest, AnAgentWalksDownTheCorridorToItsDestinationInTheXYPlane) {
    Build(CORRIDOR);
    AgentDef def;
    def.speed = 8;
    NavAgent& agent = Agent({0, 0}, def);
    agent.GetTransform().localPosition.z = 5;
    agent.GetTransform().localRotation = 30;
    const Vec3 goal = grid.CellCenter({9, 0});
    agent.SetDestination(goal);

    engine.StepFixed();
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), 36, 0.5);
    EXPECT_GT(At(agent).x, 2);  // under way at once (high acceleration)
    EXPECT_NEAR(agent.Velocity().x, 8, 0.5);

    // 36 units at 8 per second is 270 frames; the arrival slows the last few tenths.
    const int frames = StepUntil([&] { return Distance2D(At(agent), goal) < 0.05f; }, 480);
    EXPECT_LE(frames, 480);
    EXPECT_LT(agent.RemainingDistance(), 0.05f);
    EXPECT_NEAR(At(agent).y, goal.y, 0.05);
    EXPECT_EQ(At(agent).z, 5);                            // z is the object's own
    EXPECT_EQ(agent.GetTransform().localRotation, 30);  // rotation never touched
}

TEST_F(NavAgentTest, AgentsNeverLeaveTheWalkableCells) {
    Build(WALLED);
    struct Walk {
        Vec2i from;
        Vec3 to;
    };
    const std::vector<Walk> walks = {
        {{0, 0}, grid.CellCenter({9, 5})},   // across the map, past the walls
        {{9, 0}, grid.CellCenter({0, 5})},
        {{2, 2}, grid.CellCenter({4, 1})},   // to a wall cell: as close as it gets
        {{5, 3}, grid.CellCenter({7, 2})},   // around the hole
        {{0, 5}, {46, 2, 0}},                // off the grid: to the nearest edge
        {{7, 3}, grid.CellCenter({0, 0})},
    };
    std::vector<NavAgent*> agents;
    for (const Walk& w : walks) {
        agents.push_back(&Agent(w.from));
        agents.back()->SetDestination(w.to);
    }
    for (int frame = 0; frame < 1200; ++frame) {
        engine.StepFixed();
        for (std::size_t i = 0; i < agents.size(); ++i)
            ASSERT_TRUE(OnWalkable(grid, At(*agents[i])))
                << "agent " << i << " at " << At(*agents[i]).x << ", " << At(*agents[i]).y << " in frame " << frame;
    }
    EXPECT_LT(Distance2D(At(*agents[0]), walks[0].to), 0.1f);
    EXPECT_LT(Distance2D(At(*agents[1]), walks[1].to), 0.1f);
    // A destination on the border: the crowd keeps the body off the wall, within a radius.
    EXPECT_LT(Distance2D(At(*agents[4]), {40, 2, 0}), agents[4]->Radius());
}

TEST_F(NavAgentTest, AStoppedAgentKeepsItsPlaceAndResumesTowardTheSameDestination) {
    Build(CORRIDOR);
    NavAgent& agent = Agent({0, 0});
    const Vec3 goal = grid.CellCenter({9, 0});
    agent.SetDestination(goal);
    for (int i = 0; i < 30; ++i) engine.StepFixed();

    agent.isStopped = true;
    engine.StepFixed();
    const Vec3 stoppedAt = At(agent);
    for (int i = 0; i < 120; ++i) engine.StepFixed();
    EXPECT_NEAR(At(agent).x, stoppedAt.x, 1e-4);
    EXPECT_NEAR(At(agent).y, stoppedAt.y, 1e-4);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), goal);

    agent.isStopped = false;
    const int frames = StepUntil([&] { return Distance2D(At(agent), goal) < 0.05f; }, 900);
    EXPECT_LE(frames, 900);
}

TEST_F(NavAgentTest, TwoAgentsWalkingAtEachOtherPassWithoutOverlappingMuch) {
    Build({"..........", ".........."});  // 8 units wide
    const std::vector<std::pair<Vec2i, Vec2i>> walks = {{{0, 0}, {9, 1}}, {{9, 1}, {0, 0}}};
    // Face to face on one line, and crossing the lane.
    for (const bool crossing : {false, true}) {
        SCOPED_TRACE(crossing ? "crossing" : "face to face");
        engine.Navigation().Clear();
        Build({"..........", ".........."});
        GameObject& a = engine.CreateObject("A");
        GameObject& b = engine.CreateObject("B");
        a.transform.localPosition = {2, 4, 0};
        b.transform.localPosition = {38, 4, 0};
        NavAgent& left = a.AddComponent<NavAgent>();
        NavAgent& right = b.AddComponent<NavAgent>();
        const Vec3 leftGoal = crossing ? Vec3{38, 7, 0} : Vec3{38, 4, 0};
        const Vec3 rightGoal = crossing ? Vec3{2, 1, 0} : Vec3{2, 4, 0};
        left.SetDestination(leftGoal);
        right.SetDestination(rightGoal);
        float closest = 100;
        for (int frame = 0; frame < 900; ++frame) {
            engine.StepFixed();
            closest = std::min(closest, Distance2D(At(left), At(right)));
        }
        EXPECT_GT(closest, 0.8f * (left.Radius() + right.Radius()));
        EXPECT_LT(Distance2D(At(left), leftGoal), 0.1f);
        EXPECT_LT(Distance2D(At(right), rightGoal), 0.1f);
        engine.Destroy(a);
        engine.Destroy(b);
        engine.StepFixed();
    }
}

TEST_F(NavAgentTest, DeactivatedAgentsLeaveTheCrowdAndRejoinWhereTheirTransformIs) {
    Build(CORRIDOR);
    NavAgent& agent = Agent({0, 0});
    NavAgent& other = Agent({0, 0}, {}, "Other");
    const Vec3 goal = grid.CellCenter({9, 0});
    agent.SetDestination(goal);
    for (int i = 0; i < 20; ++i) engine.StepFixed();
    EXPECT_EQ(engine.Navigation().AgentCount(), 2);

    agent.GetGameObject().SetActive(false);
    EXPECT_EQ(engine.Navigation().AgentCount(), 1);
    EXPECT_FALSE(agent.IsOnNavMesh());
    agent.GetTransform().localPosition = grid.CellCenter({6, 0});  // moved while away (a pool)
    for (int i = 0; i < 20; ++i) engine.StepFixed();
    EXPECT_EQ(At(agent), grid.CellCenter({6, 0}));

    agent.GetGameObject().SetActive(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(At(agent).x, grid.CellCenter({6, 0}).x, 1e-3);
    engine.StepFixed();
    EXPECT_GT(At(agent).x, grid.CellCenter({6, 0}).x);  // on from there, to the same destination
    EXPECT_LE(StepUntil([&] { return Distance2D(At(agent), goal) < 0.05f; }, 600), 600);

    // A disabled component leaves too; a destroyed object leaves for good.
    other.SetEnabled(false);
    EXPECT_EQ(engine.Navigation().AgentCount(), 1);
    other.SetEnabled(true);
    EXPECT_EQ(engine.Navigation().AgentCount(), 2);
    engine.Destroy(other.GetGameObject());
    engine.StepFixed();
    EXPECT_EQ(engine.Navigation().AgentCount(), 1);
}

TEST_F(NavAgentTest, WarpPlacesTheAgentAndItWalksOnFromThere) {
    Build(WALLED);
    NavAgent& agent = Agent({0, 0});
    const Vec3 goal = grid.CellCenter({9, 0});
    agent.SetDestination(goal);
    engine.StepFixed();
    agent.Warp({38, 22, 7});
    EXPECT_NEAR(At(agent).x, 38, 1e-3);
    EXPECT_NEAR(At(agent).y, 22, 1e-3);
    EXPECT_EQ(At(agent).z, 0);  // Warp moves in x-y
    EXPECT_NEAR(agent.RemainingDistance(), 20, 0.01);  // straight down the right column
    EXPECT_LE(StepUntil([&] { return Distance2D(At(agent), goal) < 0.05f; }, 600), 600);
}

TEST_F(NavAgentTest, AgentsEnabledBeforeTheMeshIsBuiltArePlacedOnIt) {
    grid = Draw(CORRIDOR);
    NavAgent& agent = Agent({1, 0});
    const Vec3 goal = grid.CellCenter({8, 0});
    agent.SetDestination(goal);
    engine.StepFixed();
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_EQ(At(agent), grid.CellCenter({1, 0}));

    ASSERT_TRUE(engine.Navigation().Build(grid));
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_LE(StepUntil([&] { return Distance2D(At(agent), goal) < 0.05f; }, 600), 600);
}

}  // namespace
