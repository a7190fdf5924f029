/*
 * Ties a game object to an agent in a Detour crowd. Place adds the agent, ApplyParameters sends
 * changed settings to the crowd, and WriteBack copies the simulated position to the transform.
 * World x and y map to Detour x and z, with Detour height 0. A crowdIndex of -1 means there is no
 * agent, and the destination is remembered until there is one.
 */
#include "platform/nav/NavAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/nav/NavMesh.h"

namespace {

constexpr unsigned char UPDATE_FLAGS = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                       DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// Indexes 0 and 2 are the ground axes; height is ignored.
float Distance2D(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

}  // namespace

NavAgent::NavAgent(AgentDef def) : speed(def.speed), acceleration(def.acceleration), def(def) {}

void NavAgent::OnEnable() {
    GetEngine().Navigation().Register(*this);
    Place(GetTransform().Position());
}

// The destination is not cleared, so enabling the agent again resumes the walk.
void NavAgent::OnDisable() {
    Leave();
    GetEngine().Navigation().Unregister(*this);
}

void NavAgent::Place(Vec3 world) {
    NavMesh& navigation = GetEngine().Navigation();
    // Does nothing without a crowd or when already placed, so a second call cannot add a duplicate
    // agent.
    if (!navigation.crowd || crowdIndex >= 0) return;
    dtCrowdAgentParams params{};
    params.radius = def.radius;
    params.height = def.height;
    params.maxAcceleration = std::max(acceleration, 0.0f);
    params.maxSpeed = isStopped ? 0 : std::max(speed, 0.0f);
    // Ranges scale with the agent: a radius of 0.5 looks 4 units around for collisions and 15
    // along the path.
    params.collisionQueryRange = def.radius * 8;
    params.pathOptimizationRange = def.radius * 30;
    params.separationWeight = def.separationWeight;
    params.updateFlags = UPDATE_FLAGS;
    // Clamped before narrowing, so -1 becomes 0 rather than 255.
    params.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(def.avoidanceQuality, 0, 3));
    params.queryFilterType = 0;
    params.userData = this;
    const float position[3] = {world.x, 0, world.y};
    crowdIndex = navigation.crowd->addAgent(position, &params);
    if (crowdIndex < 0) {
        Log::Warning("NavAgent on '" + GetGameObject().name + "' was not placed: the crowd is full");
        return;
    }
    // Records what the crowd was given, so ApplyParameters acts only on later changes.
    appliedSpeed = speed;
    appliedAcceleration = acceleration;
    appliedStopped = isStopped;
    if (hasDestination) RequestTarget();
    // The crowd may have moved the agent to the nearest walkable point, so the object follows at
    // once.
    WriteBack();
}

void NavAgent::Leave() {
    NavMesh& navigation = GetEngine().Navigation();
    if (crowdIndex >= 0 && navigation.crowd) navigation.crowd->removeAgent(crowdIndex);
    // The crowd reuses freed slots, so a stale index could address another agent.
    crowdIndex = -1;
}

void NavAgent::SetDestination(Vec3 world) {
    destination = world;
    hasDestination = true;
    RequestTarget();
}

void NavAgent::RequestTarget() {
    if (crowdIndex < 0) return;
    NavMesh& navigation = GetEngine().Navigation();
    float point[3];
    // A destination off the walkable cells (within two cells) becomes the nearest walkable point.
    const dtPolyRef ref = navigation.Nearest(destination, navigation.grid.cellSize * 2, point);
    // With no walkable point near enough, the old target is dropped rather than walked to.
    if (ref)
        navigation.crowd->requestMoveTarget(crowdIndex, ref, point);
    else
        navigation.crowd->resetMoveTarget(crowdIndex);
}

void NavAgent::Warp(Vec3 world) {
    Transform& transform = GetTransform();
    transform.SetPosition({world.x, world.y, transform.Position().z});
    if (crowdIndex < 0) return;
    // Place refuses an agent that is already placed, so it must leave first. Adding it anew
    // discards its old path and velocity, and Place requests the destination again.
    Leave();
    Place(world);
}

void NavAgent::ApplyParameters() {
    if (crowdIndex < 0) return;
    if (speed == appliedSpeed && acceleration == appliedAcceleration && isStopped == appliedStopped) return;
    dtCrowd& crowd = *GetEngine().Navigation().crowd;
    // Starts from a copy of the current parameters, so radius, flags and the rest stay as Place
    // set them.
    dtCrowdAgentParams params = crowd.getAgent(crowdIndex)->params;
    params.maxSpeed = isStopped ? 0 : std::max(speed, 0.0f);
    params.maxAcceleration = std::max(acceleration, 0.0f);
    crowd.updateAgentParameters(crowdIndex, &params);
    appliedSpeed = speed;
    appliedAcceleration = acceleration;
    appliedStopped = isStopped;
}

void NavAgent::WriteBack() {
    if (!IsOnNavMesh()) return;
    const dtCrowdAgent& agent = *GetEngine().Navigation().crowd->getAgent(crowdIndex);
    Transform& transform = GetTransform();
    const Vec3 current = transform.Position();
    // The object's own z is kept, since the crowd moves it only in x and y.
    if (current.x != agent.npos[0] || current.y != agent.npos[2])
        transform.SetPosition({agent.npos[0], agent.npos[2], current.z});
}

bool NavAgent::IsOnNavMesh() const {
    if (crowdIndex < 0) return false;
    const dtCrowdAgent* agent = GetEngine().Navigation().crowd->getAgent(crowdIndex);
    return agent && agent->active && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

bool NavAgent::HasPath() const {
    if (!hasDestination || !IsOnNavMesh()) return false;
    const dtCrowdAgent& agent = *GetEngine().Navigation().crowd->getAgent(crowdIndex);
    return agent.targetState == DT_CROWDAGENT_TARGET_VALID && agent.corridor.getPathCount() > 0;
}

// Covers the states before a path is found. After a failed request both this and HasPath are
// false.
bool NavAgent::PathPending() const {
    if (!hasDestination || !IsOnNavMesh()) return false;
    const unsigned char state = GetEngine().Navigation().crowd->getAgent(crowdIndex)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Without a path this is the straight line to the requested destination. With corners at (3, 0)
// and (3, 4) from the origin, the last one being the end, it is 3 + 4 = 7 instead of 5.
float NavAgent::RemainingDistance() const {
    if (!hasDestination) return 0;
    const Vec3 here = GetTransform().Position();
    const float straight = std::hypot(destination.x - here.x, destination.y - here.y);
    if (!HasPath()) return straight;
    const dtCrowdAgent& agent = *GetEngine().Navigation().crowd->getAgent(crowdIndex);
    float total = 0;
    const float* previous = agent.npos;
    for (int i = 0; i < agent.ncorners; ++i) {
        const float* corner = &agent.cornerVerts[i * 3];
        total += Distance2D(previous, corner);
        previous = corner;
        if (agent.cornerFlags[i] & DT_STRAIGHTPATH_END) return total;
    }
    // The crowd keeps only the next few corners. When the end is not among them, the rest counts
    // as a straight line, so the result can be shorter than the real path.
    return total + Distance2D(previous, agent.corridor.getTarget());
}

Vec3 NavAgent::Velocity() const {
    if (!IsOnNavMesh()) return {};
    const dtCrowdAgent& agent = *GetEngine().Navigation().crowd->getAgent(crowdIndex);
    return {agent.vel[0], agent.vel[2], 0};
}
