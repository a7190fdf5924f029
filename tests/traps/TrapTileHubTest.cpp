// The trap registry and the trap blocks: entries in laying order, removal by cell, clearing
// back to the pool, the cell conversions, and the fade of a repaired trap.
#include "traps/TrapTileHub.h"

#include <gtest/gtest.h>

#include "board/MergeSystem.h"
#include "core/ObjectPoolMaker.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Prefab.h"
#include "platform/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/Tilemap.h"
#include "support/TempDir.h"
#include "traps/TrapBlock.h"

namespace {

// Builds a small scene with a merge system, a tilemap, the hub and a block pool, then lays traps
// in it and checks what the hub and the blocks report. Lay is the path the tests share: take a
// pooled object, set it up with Init, then register it with the hub under its cell. The scene
// builder fills hub and pool, so both are null until the constructor has loaded the scene. Fades
// advance by fixed steps, which the tests run through Seconds.
struct TrapScene {
    // Must stand before engine, whose definition takes dir.Path(): members are built in this order
    // and destroyed in reverse, so the directory also outlives the engine.
    TempDir dir;
    Engine engine{EngineDef{1, dir.Path(), {}, 1.0 / 60, false}};
    Sprite waterTrap;
    Prefab prefab{"TrapBlock", {}, 0, {1, 1, 1}, true, [](GameObject& root) {
        root.tag = "Trap";
        root.AddComponent<SpriteRenderer>();
        root.AddComponent<TrapBlock>();
    }};
    TrapTileHub* hub = nullptr;
    ObjectPoolMaker* pool = nullptr;

    TrapScene() {
        waterTrap.name = "traps/TrapWater";
        engine.Scenes().Register("Traps", [this](Engine& e) {
            MergeTable table;
            table.trapImages = {{BlockType::Water, &waterTrap}};
            e.CreateObject("MergeSystem").AddComponent<MergeSystem>(std::move(table));
            GameObject& grid = e.CreateObject("TrapTilemap");
            // An origin away from zero makes the cell conversions prove that they add the grid's
            // position.
            grid.transform.localPosition = {-10, -6, 0};
            auto& map = grid.AddComponent<Tilemap>();
            hub = &e.CreateObject("TrapTileHub").AddComponent<TrapTileHub>(&map);
            pool = &e.CreateObject("TrapPool").AddComponent<ObjectPoolMaker>();
            pool->objectPoolInfo = {4, 8, &prefab, nullptr};
        });
        engine.LoadSceneNow("Traps");
        engine.StepFixed();
    }
    TrapBlock& Lay(Vec3i cell) {
        GameObject* object = pool->Pool()->Take();
        auto& block = *object->GetComponent<TrapBlock>();
        block.Init(hub->GetWorldPos(cell), BlockType::Water);
        hub->AddTileDataInDictionary(cell, &block);
        return block;
    }
    // Steps are a sixtieth of a second, as set in the engine's definition. Adding 0.5 rounds to
    // the nearest step: 0.12 s is 7.2 steps and runs 7.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.StepFixed();
    }
};

}  // namespace

TEST(TrapTileHubTest, EntriesInLayingOrderAndRemovalOfTheEarlierOfACell) {
    TrapScene scene;
    TrapBlock& a = scene.Lay({1, 1, 0});
    TrapBlock& b = scene.Lay({2, 1, 0});
    TrapBlock& c = scene.Lay({1, 1, 0});
    // Cell {1, 1, 0} holds a and c. The entry goes by cell even with a null block, and the earlier
    // one, a, is taken, which leaves b and c in laying order.
    scene.hub->RemoveTile({1, 1, 0}, nullptr);
    ASSERT_EQ(scene.hub->tileDatas.size(), 2u);
    EXPECT_EQ(scene.hub->tileDatas[0].trapBlock, &b);
    EXPECT_EQ(scene.hub->tileDatas[1].trapBlock, &c);
    scene.hub->RemoveTile({5, 5, 0}, &a);  // no entry there: nothing happens
    scene.hub->RemoveTile({2, 1, 1}, &b);  // cells compare all three coordinates
    EXPECT_EQ(scene.hub->tileDatas.size(), 2u);
}

TEST(TrapTileHubTest, ClearingReturnsEveryBlockToThePool) {
    TrapScene scene;
    scene.hub->ClearTrapTile();  // empty: nothing to do
    scene.Lay({0, 0, 0});
    scene.Lay({3, 2, 0});
    EXPECT_EQ(scene.pool->Pool()->CountActive(), 2);
    scene.hub->ClearTrapTile();
    EXPECT_TRUE(scene.hub->tileDatas.empty());
    EXPECT_EQ(scene.pool->Pool()->CountActive(), 0);
}

TEST(TrapTileHubTest, CellsAndWorldPositions) {
    TrapScene scene;
    // Cells are 4 units wide here: -10 + 2 * 4 = -2 and -6 + 3 * 4 = 6.
    EXPECT_EQ(scene.hub->GetWorldPos({2, 3, 0}), (Vec3{-2, 6, 0}));  // the cell's origin
    TrapBlock& block = scene.Lay({2, 3, 0});
    EXPECT_EQ(block.GetTransform().Position(), (Vec3{-2, 6, 0}));
    // Any point inside the cell counts, not just its origin: (-0.5 + 10) / 4 = 2.375 and (9.9 + 6)
    // / 4 = 3.975 round down to cell {2, 3}. The 2.5 below gives 3.125, the empty cell {3, 3}.
    EXPECT_TRUE(scene.hub->OnTrapTile({-0.5f, 9.9f, 0}));
    EXPECT_FALSE(scene.hub->OnTrapTile({2.5f, 9.9f, 0}));
    scene.hub->RemoveTile({2, 3, 0}, &block);  // repaired: still visible, no longer registered
    EXPECT_FALSE(scene.hub->OnTrapTile({-0.5f, 9.9f, 0}));
}

TEST(TrapTileHubTest, ARepairedTrapFadesOutAndComesBackInFullColour) {
    TrapScene scene;
    TrapBlock& block = scene.Lay({0, 0, 0});
    auto& sprite = *block.GetGameObject().GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite.sprite, &scene.waterTrap);
    block.DestroySelf();
    scene.Seconds(0.1);
    EXPECT_LT(sprite.color.a, 1.0f);
    EXPECT_TRUE(block.GetGameObject().ActiveSelf());
    // With the 0.1 s before, 13 steps or about 0.22 s have run, by which time the fade must have
    // ended and switched the object off.
    scene.Seconds(0.12);
    EXPECT_FALSE(block.GetGameObject().ActiveSelf());
    TrapBlock& again = scene.Lay({1, 0, 0});
    // The pool hands back the same object, so the sprite reference taken earlier still shows the
    // colour of the block just laid.
    EXPECT_EQ(&again, &block);
    EXPECT_EQ(sprite.color, (Rgba{1, 1, 1, 1}));
}

// Returned by a wave's clearing while its fade still runs, then laid again at once: the block
// must not come back see-through.
TEST(TrapTileHubTest, ABlockTakenAgainDuringItsFadeIsFullyVisible) {
    TrapScene scene;
    TrapBlock& block = scene.Lay({0, 0, 0});
    auto& sprite = *block.GetGameObject().GetComponent<SpriteRenderer>();
    block.DestroySelf();
    scene.Seconds(0.1);
    block.ReleaseObject();
    TrapBlock& again = scene.Lay({1, 0, 0});
    ASSERT_EQ(&again, &block);
    // Longer than a whole fade, so one left running from the first use would have dimmed the block
    // or switched it off by now.
    scene.Seconds(0.3);
    EXPECT_EQ(sprite.color, (Rgba{1, 1, 1, 1}));
    EXPECT_TRUE(block.GetGameObject().ActiveSelf());
}
