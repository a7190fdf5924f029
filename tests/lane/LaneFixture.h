// The game scene with its lane, and helpers to drive slimes: an empty lane (no slimes, no
// traps), a slime placed on a cell and walking, traps laid from pattern rows.
#pragma once

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ObjectPoolMaker.h"
#include "platform/GameObject.h"
#include "platform/tilemap/Tilemap.h"
#include "traps/TrapBlock.h"
#include "platform/physics/Collider2D.h"
#include "core/Player.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/nav/NavAgent.h"
#include "support/GameFixture.h"
#include "traps/TrapPattern.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"

class LaneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartScene();
        DrainSpawns();
    }
    GameManager& Manager() { return *GameManager::Instance; }
    Player& ThePlayer() { return *Player::Instance; }
    SlimeSpawner& Spawner() { return *SlimeSpawner::Instance; }
    TrapTileHub& Hub() { return *TrapTileHub::Instance; }
    TrapSpawner& Traps() { return *engine->FindComponent<TrapSpawner>(); }
    WaveController& Waves() { return *Manager().GetWaveController(); }

    // Slimes and traps off the lane; the wave-1 spawn routine has released its first slime
    // and owes the rest, so its debt is spent first by letting it run on an empty wave.
    void EmptyLane() {
        Spawner().ClearSlimes();
        Hub().ClearTrapTile();
    }
    // Lets the running spawn routines release what they owe, clearing it as it comes, so a
    // test's slimes are the only ones on the lane.
    void DrainSpawns() {
        while (Spawner().SlimesToRelease() > 0) {
            Frames(1);
            EmptyLane();
        }
        EmptyLane();
    }
    // A slime from the pool, walking from `from` toward `to` (world positions).
    Slime& Send(Vec3 from, Vec3 to) {
        GameObject* object = Spawner().GetFields().slimePool->Pool()->Take();
        Slime& slime = *object->GetComponent<Slime>();
        slime.Init(from, to, Spawner().GetFields().slimeSprites.front());
        Spawner().slimes.push_back(&slime);
        return slime;
    }
    Vec3 GoalPosition() { return Spawner().GetFields().slimeGoalPoint->Position(); }
    Vec3 CellCentre(Vec3i cell) { return Hub().trapTilemap->GetCellCenterWorld(cell); }
    void LayTraps(const std::vector<std::string>& rows) {
        TrapPattern pattern;
        ASSERT_TRUE(TrapPatternTable::ParseRows(rows, pattern));
        Traps().SpawnTrapByPattern(pattern);
    }
    int PooledSlimesActive() {
        int active = 0;
        for (const auto& object : engine->Objects())
            if (object->name == "Slime" && object->ActiveSelf()) ++active;
        return active;
    }
};
