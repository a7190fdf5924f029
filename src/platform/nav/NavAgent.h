// A walker on the engine's navigation mesh: one DetourCrowd agent that steers to its
// destination, avoids the other agents and stays on the walkable cells. Each frame (step 4)
// the crowd's position is written to the transform's world x-y; z and the rotation are never
// touched. While the agent is on the mesh the crowd owns its position: move it with Warp.
// Disabling it (or deactivating its object) takes it out of the crowd; enabling it places it
// again at its transform's position, still heading for the same destination.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

struct AgentDef {
    float speed = 3.5f;          // world units per second
    float acceleration = 1000;   // world units per second²: high, so starts and stops are direct
    float radius = 0.5f;         // world units; at most NavDef::maxAgentRadius
    float height = 2;
    int avoidanceQuality = 1;    // 0 (cheapest) to 3 (smoothest)
    float separationWeight = 2;  // how hard agents keep apart
};

class NavAgent : public Component {
public:
    explicit NavAgent(AgentDef def = {});

    // Read at every navigation update; a change applies from that frame on.
    float speed;
    float acceleration;
    // A stopped agent stands where it is (others may still nudge it) and keeps its
    // destination and path; clearing the flag walks on toward the same destination.
    bool isStopped = false;

    void SetDestination(Vec3 world);
    Vec3 Destination() const { return destination; }
    bool HasDestination() const { return hasDestination; }
    // Places the agent at the nearest walkable point (within a cell) and its transform with
    // it; it goes on toward its destination from there.
    void Warp(Vec3 world);

    // On the mesh (placed in the crowd on a walkable polygon).
    bool IsOnNavMesh() const;
    // A path to the destination is known (the crowd plans it within a frame or a few).
    bool HasPath() const;
    bool PathPending() const;
    // Along the path: exact up to the next four corners, straight on from there to the end.
    // The straight distance while the path is pending; 0 without a destination.
    float RemainingDistance() const;
    Vec3 Velocity() const;  // world units per second, in x-y
    float Radius() const { return def.radius; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;

    void Place(Vec3 world);   // joins the crowd at `world`
    void Leave();             // leaves the crowd
    void RequestTarget();
    void ApplyParameters();   // speed, acceleration and the stop flag to the crowd
    void WriteBack();

    AgentDef def;
    Vec3 destination{};
    bool hasDestination = false;
    int crowdIndex = -1;
    int registryIndex = -1;
    float appliedSpeed = -1;
    float appliedAcceleration = -1;
    bool appliedStopped = false;
};
