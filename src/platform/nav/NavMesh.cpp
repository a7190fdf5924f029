/*
 * Turns the walkable cells of a grid into a Detour mesh, a query object and a crowd, then answers
 * path questions and moves the agents with them. Build numbers the walkable cells as polygons and
 * gives each polygon a region label, so reachability is a comparison of two labels, while FindPath
 * runs a real search. The labels and the cell-to-polygon table belong to one mesh: Clear drops
 * them with it. Agents register independently of the mesh, so they survive a rebuild and are
 * placed again at its end. Update hands their settings to the crowd, steps it and copies the
 * results back.
 */
#include "platform/nav/NavMesh.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/nav/NavAgent.h"

namespace {

// Doubles as the exclusive limit on grid sides, polygons and vertices, because the mesh input
// holds them in 16 bits.
constexpr unsigned short NO_INDEX = 0xffff;    // unused vertex slot, or an edge on the border
constexpr int VERTICES_PER_POLYGON = 4;
constexpr unsigned short WALKABLE_FLAG = 1;
constexpr float ON_MESH_TOLERANCE = 1.0e-3f;  // world units
constexpr float QUERY_HEIGHT = 1;             // half height of every search box (the mesh is flat)

void ToDetour(Vec3 world, float* out) {
    out[0] = world.x;
    out[1] = 0;
    out[2] = world.y;
}

// Detour's height is dropped; a caller that wants to keep an object's z has to pass it in.
Vec3 FromDetour(const float* point, float z = 0) { return {point[0], point[2], z}; }

float Distance2D(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// Avoidance settings, cheapest first (the crowd's index is AgentDef::avoidanceQuality).
void SetAvoidanceQualities(dtCrowd& crowd) {
    struct Quality {
        unsigned char divisions, rings, depth;
    };
    constexpr Quality qualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        // Slot 0 is itself overwritten in the first round. The later copies still start right,
        // because every field changed here is set again in each round.
        dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
        params.velBias = 0.5f;
        params.adaptiveDivs = qualities[i].divisions;
        params.adaptiveRings = qualities[i].rings;
        params.adaptiveDepth = qualities[i].depth;
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

}  // namespace

NavMesh::NavMesh(NavDef def) : def(def) { agents.reserve(static_cast<std::size_t>(std::max(def.maxAgents, 1))); }

NavMesh::~NavMesh() { Clear(); }

// Agents stay registered and only lose their crowd slot, which means nothing once the crowd is
// freed. Each registered agent is written to, so it must still be alive here, also when the
// destructor calls this. The crowd and the query refer to the mesh and go before it; Detour's free
// functions accept null, so repeated calls work.
void NavMesh::Clear() {
    for (NavAgent* agent : agents) agent->crowdIndex = -1;
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    grid = {};
    componentOfPolygon.clear();
    polygonOfCell.clear();
}

bool NavMesh::Build(const NavGrid& source, std::string* error) {
    // This empties the member grid before the source is read, so the source must be a different
    // object from the one Grid() returns.
    Clear();
    const auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // The negated comparison also rejects a NaN cell size, which a plain <= 0 test would let
    // through.
    if (source.width <= 0 || source.height <= 0 || !(source.cellSize > 0))
        return fail("the grid needs a positive width, height and cell size");
    if (source.width >= NO_INDEX || source.height >= NO_INDEX) return fail("the grid is too large");
    if (source.walkable.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height))
        return fail("the grid has " + std::to_string(source.walkable.size()) + " walkable flags for " +
                    std::to_string(source.width) + " x " + std::to_string(source.height) + " cells");

    const int32_t width = source.width, height = source.height;
    // Polygons are numbered in cell order, with -1 for blocked cells: flags 1, 0, 1 give 0, -1, 1.
    // The loop that emits the polygons walks the cells in the same order, which is what makes
    // these numbers match Detour's polygon indices.
    std::vector<int32_t> cellPolygons(source.walkable.size(), -1);
    int32_t polygonCount = 0;
    for (std::size_t i = 0; i < source.walkable.size(); ++i)
        if (source.walkable[i]) cellPolygons[i] = polygonCount++;
    if (polygonCount == 0) return fail("the grid has no walkable cell");
    if (polygonCount >= NO_INDEX) return fail("the grid has too many walkable cells");

    // Vertices are cell corners, in cells from the origin (Detour's unit is one cell here);
    // y is 1 unit above the bottom of the bounds, at height 0.
    std::vector<int32_t> vertexOfCorner(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1), -1);
    std::vector<unsigned short> vertices;
    // Makes a vertex on first use and returns the same one afterwards, so adjoining cells share
    // corners: two cells side by side need 6 vertices, not 8. An index too large for 16 bits is
    // cut by the cast, but the vertex count check after the loop then rejects the grid.
    const auto corner = [&](int32_t x, int32_t y) -> unsigned short {
        int32_t& index = vertexOfCorner[static_cast<std::size_t>(y * (width + 1) + x)];
        if (index < 0) {
            index = static_cast<int32_t>(vertices.size() / 3);
            vertices.insert(vertices.end(), {static_cast<unsigned short>(x), 1, static_cast<unsigned short>(y)});
        }
        return static_cast<unsigned short>(index);
    };
    const auto neighbour = [&](int32_t x, int32_t y) -> unsigned short {
        if (x < 0 || y < 0 || x >= width || y >= height) return NO_INDEX;
        const int32_t polygon = cellPolygons[static_cast<std::size_t>(y * width + x)];
        return polygon < 0 ? NO_INDEX : static_cast<unsigned short>(polygon);
    };
    // Clockwise in world x-y: bottom left, top left, top right, bottom right. Edge i runs from
    // vertex i to vertex i + 1, so the edges face west, north, east and south.
    std::vector<unsigned short> polygons;
    // A polygon takes eight entries: four vertices, then the neighbour across each edge. Neighbour
    // i must belong to edge i, so the two lists below have to be reordered together.
    polygons.reserve(static_cast<std::size_t>(polygonCount) * 2 * VERTICES_PER_POLYGON);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (cellPolygons[static_cast<std::size_t>(y * width + x)] < 0) continue;
            polygons.insert(polygons.end(), {corner(x, y), corner(x, y + 1), corner(x + 1, y + 1), corner(x + 1, y)});
            polygons.insert(polygons.end(),
                            {neighbour(x - 1, y), neighbour(x, y + 1), neighbour(x + 1, y), neighbour(x, y - 1)});
        }
    if (vertices.size() / 3 >= NO_INDEX) return fail("the grid has too many cell corners");
    const std::vector<unsigned short> flags(static_cast<std::size_t>(polygonCount), WALKABLE_FLAG);
    const std::vector<unsigned char> areas(static_cast<std::size_t>(polygonCount), 0);

    dtNavMeshCreateParams params;
    // Zeroing leaves the optional inputs, such as the detail mesh and off-mesh connections,
    // absent.
    std::memset(&params, 0, sizeof params);
    params.verts = vertices.data();
    params.vertCount = static_cast<int>(vertices.size() / 3);
    params.polys = polygons.data();
    params.polyFlags = flags.data();
    params.polyAreas = areas.data();
    params.polyCount = polygonCount;
    params.nvp = VERTICES_PER_POLYGON;
    params.walkableHeight = 2;
    params.walkableRadius = 0;
    params.walkableClimb = 1;
    params.bmin[0] = source.origin.x;
    params.bmin[1] = -1;
    params.bmin[2] = source.origin.y;
    params.bmax[0] = source.origin.x + static_cast<float>(width) * source.cellSize;
    params.bmax[1] = 1;
    params.bmax[2] = source.origin.y + static_cast<float>(height) * source.cellSize;
    // Detour scales vertices by this and adds the lower bound: with origin x 10 and cell size 4,
    // corner 2 lies at 10 + 2 * 4 = 18.
    params.cs = source.cellSize;
    params.ch = 1;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("Detour could not build the navigation mesh");
    mesh = dtAllocNavMesh();
    // With this flag the loaded mesh owns the data and frees it with itself. If no mesh could be
    // allocated there is no owner, so the data is freed by hand.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!mesh) dtFree(data);
        Clear();
        return fail("Detour could not load the navigation mesh");
    }
    query = dtAllocNavMeshQuery();
    crowd = dtAllocCrowd();
    // Sized so that a search can visit every polygon, within what Detour's 16-bit node index
    // allows: 100 polygons get 2048 nodes, 5000 get 5016. A search that runs out of nodes may
    // return only a partial path.
    const int nodes = std::clamp(polygonCount + 16, 2048, 65534);
    if (!query || dtStatusFailed(query->init(mesh, nodes)) || !crowd ||
        !crowd->init(std::max(def.maxAgents, 1), def.maxAgentRadius, mesh)) {
        Clear();
        return fail("Detour could not set up the queries and the crowd");
    }
    SetAvoidanceQualities(*crowd);
    // Stored only after every step that can fail, so a failed build leaves the grid and the tables
    // empty.
    grid = source;
    polygonOfCell = std::move(cellPolygons);

    // Connected regions, walked over Detour's own links.
    componentOfPolygon.assign(static_cast<std::size_t>(polygonCount), -1);
    // The cast selects the public const overload of getTile. The mesh was loaded from a single
    // data block, so tile 0 holds all polygons.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    std::vector<int32_t> stack;
    int32_t components = 0;
    for (int32_t first = 0; first < polygonCount; ++first) {
        if (componentOfPolygon[static_cast<std::size_t>(first)] >= 0) continue;
        // Labelled when pushed, not when popped, so no polygon enters the stack twice. A row with
        // flags 1, 1, 0, 1 has polygons 0, 1, 2 and gets regions 0, 0, 1.
        componentOfPolygon[static_cast<std::size_t>(first)] = components;
        stack.assign(1, first);
        while (!stack.empty()) {
            const int32_t polygon = stack.back();
            stack.pop_back();
            for (unsigned int k = tile->polys[polygon].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const auto next = static_cast<int32_t>(mesh->decodePolyIdPoly(tile->links[k].ref));
                if (next >= polygonCount || componentOfPolygon[static_cast<std::size_t>(next)] >= 0) continue;
                componentOfPolygon[static_cast<std::size_t>(next)] = components;
                stack.push_back(next);
            }
        }
        ++components;
    }

    // Comes last because placing needs the finished crowd. This also takes in agents that were
    // enabled before there was a mesh.
    for (NavAgent* agent : agents) agent->Place(agent->GetTransform().Position());
    return true;
}

// The output point is meaningful only when the result is not 0: a search that finds nothing still
// succeeds in Detour, with a null reference.
unsigned int NavMesh::Nearest(Vec3 world, float halfExtent, float* detourPoint) const {
    if (!query) return 0;
    float centre[3];
    ToDetour(world, centre);
    const float extents[3] = {halfExtent, QUERY_HEIGHT, halfExtent};
    const dtQueryFilter filter;
    dtPolyRef ref = 0;
    if (dtStatusFailed(query->findNearestPoly(centre, extents, &filter, &ref, detourPoint))) return 0;
    return ref;
}

// Needs a mesh and a real polygon: 0 would decode to polygon 0 and return its region, so callers
// must rule it out first.
int NavMesh::ComponentOf(unsigned int polygon) const {
    const auto index = static_cast<std::size_t>(mesh->decodePolyIdPoly(polygon));
    return index < componentOfPolygon.size() ? componentOfPolygon[index] : -1;
}

bool NavMesh::IsOnMesh(Vec3 world) const {
    float nearest[3], centre[3];
    ToDetour(world, centre);
    // The search box alone is too generous at a corner: a point 0.0009 outside on both axes fits
    // the box but is about 0.00127 away, so it counts as off the mesh.
    return Nearest(world, ON_MESH_TOLERANCE, nearest) != 0 && Distance2D(nearest, centre) <= ON_MESH_TOLERANCE;
}

bool NavMesh::IsReachable(Vec3 from, Vec3 to) const {
    // Also covers the case without a mesh, and guarantees that both lookups below find a polygon.
    if (!IsOnMesh(from) || !IsOnMesh(to)) return false;
    float point[3];
    const unsigned int start = Nearest(from, ON_MESH_TOLERANCE, point);
    const unsigned int end = Nearest(to, ON_MESH_TOLERANCE, point);
    return ComponentOf(start) == ComponentOf(end);
}

NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
    NavPath result;
    if (!query) return result;
    float start[3], end[3];
    const dtPolyRef startRef = Nearest(from, grid.cellSize, start);
    const dtPolyRef endRef = Nearest(to, grid.cellSize, end);
    if (!startRef || !endRef) return result;

    const dtQueryFilter filter;
    // A path enters a polygon at most once, so the polygon count is always enough room.
    std::vector<dtPolyRef> polygons(componentOfPolygon.size());
    int count = 0;
    const dtStatus status =
        query->findPath(startRef, endRef, start, end, &filter, polygons.data(), &count, static_cast<int>(polygons.size()));
    if (dtStatusFailed(status) || count == 0) return result;
    // When the goal cannot be reached, Detour still succeeds with a path to the polygon it found
    // nearest to it. The end is then pulled onto that polygon, so the corners stop there.
    result.complete = polygons[static_cast<std::size_t>(count - 1)] == endRef && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (!result.complete)
        query->closestPointOnPoly(polygons[static_cast<std::size_t>(count - 1)], end, end, nullptr);

    // Room for the start, the end and a turn at each shared edge crossed: three polygons cross two
    // edges, need at most 4 corners and get 5.
    const int maxCorners = count + 2;
    std::vector<float> corners(static_cast<std::size_t>(maxCorners) * 3);
    int cornerCount = 0;
    if (dtStatusFailed(query->findStraightPath(start, end, polygons.data(), count, corners.data(), nullptr, nullptr,
                                               &cornerCount, maxCorners)))
        return result;
    for (int i = 0; i < cornerCount; ++i) result.corners.push_back(FromDetour(&corners[static_cast<std::size_t>(i) * 3]));
    return result;
}

std::optional<Vec2i> NavMesh::FirstUnreachableCell(std::span<const Vec2i> cells, Vec2i goal) const {
    // A goal that is blocked or outside the grid gives -1, and then the first cell of the list is
    // returned whatever it is. An empty list gives nullopt even so.
    const int goalPart = grid.IsWalkable(goal) && mesh ? componentOfPolygon[static_cast<std::size_t>(
                                                                 polygonOfCell[grid.Index(goal)])]
                                                       : -1;
    for (const Vec2i cell : cells) {
        // The walkable test must come before the table lookup, since a blocked cell's entry is -1
        // and cannot be used as an index.
        if (goalPart < 0 || !grid.IsWalkable(cell)) return cell;
        if (componentOfPolygon[static_cast<std::size_t>(polygonOfCell[grid.Index(cell)])] != goalPart) return cell;
    }
    return std::nullopt;
}

// Without a mesh the grid is empty, so no cells are collected and the result is nullopt, not a
// failure.
std::optional<Vec2i> NavMesh::FirstUnreachableCell(Vec2i goal) const {
    std::vector<Vec2i> cells;
    for (int32_t y = 0; y < grid.height; ++y)
        for (int32_t x = 0; x < grid.width; ++x)
            if (grid.IsWalkable({x, y})) cells.push_back({x, y});
    return FirstUnreachableCell(cells, goal);
}

void NavMesh::Update(float deltaTime) {
    if (!crowd) return;
    // Runs even when no time passes, so settings changed during a pause still reach the crowd; the
    // step and the write to the transforms are skipped then.
    for (NavAgent* agent : agents) agent->ApplyParameters();
    if (deltaTime <= 0) return;
    crowd->update(deltaTime, nullptr);
    for (NavAgent* agent : agents) agent->WriteBack();
}

// Stores a plain pointer without owning it, so an agent must unregister before it is destroyed. A
// second call does nothing.
void NavMesh::Register(NavAgent& agent) {
    if (agent.registryIndex >= 0) return;
    agent.registryIndex = static_cast<int>(agents.size());
    agents.push_back(&agent);
}

void NavMesh::Unregister(NavAgent& agent) {
    if (agent.registryIndex < 0) return;
    const auto index = static_cast<std::size_t>(agent.registryIndex);
    // The last agent fills the gap, so removal is constant time but changes the order: removing A
    // from A, B, C leaves C, B. If the agent is itself the last, the next line writes its own
    // index, which is why the reset to -1 comes at the end.
    agents[index] = agents.back();
    agents[index]->registryIndex = static_cast<int>(index);
    agents.pop_back();
    agent.registryIndex = -1;
}
