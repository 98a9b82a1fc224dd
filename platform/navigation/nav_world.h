// State shared by the navigation sources: the built mesh, its query object and the live agents.
#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation.h"

namespace eng::nav {

struct World {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    bool dirty = true;
    uint32_t generation = 0;  // bumped on every build: agents re-locate when theirs is older
    NavBuildSettings settings;
    NavMeshData data;     // what the current mesh was made from (kept for baking)
    std::string source;   // fingerprint of the surfaces and settings of the last build
    std::string origin;   // see navigation::mesh_origin
    std::vector<Ref<NavMeshAgent>> agents;  // enabled agents, in the order they were enabled
    std::vector<Ref<NavMeshAgent>> stepping;  // the frame's copy of agents while they move
};

World& world();
// Builds the mesh when something changed since the last build. False when there is no mesh.
bool ensure_mesh();
void free_mesh();

inline void to_f(Vec3 v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
inline Vec3 from_f(const float* f) { return {f[0], f[1], f[2]}; }

// The nearest polygon within the half extents; 0 when none.
dtPolyRef nearest_poly(Vec3 p, Vec3 half_extents, Vec3* nearest);

}  // namespace eng::nav
