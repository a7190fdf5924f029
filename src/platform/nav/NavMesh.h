// The lane's navigation: a Detour navigation mesh built from a grid of walkable cells, the
// path queries the scene loader checks the map with, and the crowd that moves every NavAgent.
//
// Axes. The engine works in the x-y plane; Detour works in x-z with y up. A world point
// (x, y, z) is the Detour point (x, 0, y); a Detour point (x, h, z) comes back as the world
// point (x, z) and keeps the world z the object had. Polygons are wound clockwise in world x-y,
// which is Detour's winding seen through this mapping.
//
// The mesh. Each walkable cell becomes one square polygon and each edge two walkable cells
// share becomes a link, so the mesh is exactly the walkable cells: no voxels, no erosion, no
// approximation. An agent's centre never leaves the walkable cells; its body may reach over an
// edge by its radius (the crowd steers it off walls when it can).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavGrid.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class NavAgent;

struct NavDef {
    int maxAgents = 256;        // crowd capacity
    float maxAgentRadius = 2;   // world units; no agent is wider
};

struct NavPath {
    bool complete = false;      // ends at the destination (else at the closest point to it)
    std::vector<Vec3> corners;  // world points from the start to the end; empty: no path
};

class NavMesh {
public:
    explicit NavMesh(NavDef def = {});
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh of `grid`, replacing the earlier one; enabled agents are placed on the
    // new mesh at their transforms' positions. False, with the reason in `error`, for a grid
    // of the wrong shape or without a walkable cell (the old mesh is gone then too).
    bool Build(const NavGrid& grid, std::string* error = nullptr);
    void Clear();
    bool HasMesh() const { return mesh != nullptr; }
    const NavGrid& Grid() const { return grid; }

    // --- queries (scene loading; these allocate)
    // Strict: a point is on the mesh when it lies on a walkable cell, edges included.
    bool IsOnMesh(Vec3 world) const;
    // Both points on the mesh and a walk from one to the other exists.
    bool IsReachable(Vec3 from, Vec3 to) const;
    // The corners of the shortest walk; points off the mesh by up to a cell are moved onto it.
    NavPath FindPath(Vec3 from, Vec3 to) const;
    // The first of `cells` (in the given order) from which the `goal` cell cannot be walked to,
    // a cell that is not walkable included; nullopt when every one can reach it.
    std::optional<Vec2i> FirstUnreachableCell(std::span<const Vec2i> cells, Vec2i goal) const;
    // The same over every walkable cell of the grid, row by row from row 0.
    std::optional<Vec2i> FirstUnreachableCell(Vec2i goal) const;

    // Frame step 4: agents move, and their positions are written to their transforms.
    void Update(float deltaTime);
    // Agents that are enabled (placed on the mesh or waiting for one).
    int AgentCount() const { return static_cast<int>(agents.size()); }
    // The Detour mesh and crowd themselves (nullptr before a build), for a probe that
    // measures Detour alone on the same mesh with the same agents.
    const dtNavMesh* DetourMesh() const { return mesh; }
    const dtCrowd* DetourCrowd() const { return crowd; }

private:
    friend class NavAgent;

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    // Nearest polygon within `halfExtent` world units horizontally; 0 if none.
    unsigned int Nearest(Vec3 world, float halfExtent, float* detourPoint) const;
    int ComponentOf(unsigned int polygon) const;

    NavDef def;
    NavGrid grid;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::vector<int32_t> componentOfPolygon;  // connected region of the mesh each polygon is in
    std::vector<int32_t> polygonOfCell;       // -1 for cells that are not walkable
    std::vector<NavAgent*> agents;            // enabled agents
};
