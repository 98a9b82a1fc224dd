// Navigation meshes and the agents that walk them.
//
// One navigation mesh serves the loaded world. It is built from every enabled NavMeshSurface
// (walkable boxes or walkable triangle meshes; a surface can also be marked as an obstacle). Building
// happens on navigation::build(), or lazily the first time an agent or a query needs the mesh after a
// surface appeared or went away (a scene load does that). A loaded scene's baked resource
// "NavMeshes/<scene name>" saves the build: a finished mesh made from exactly the surfaces now in the
// world is taken as it is (milliseconds instead of seconds on a big map); one made from other surfaces
// (the map changed since it was baked) or that does not read is logged and the mesh is built.
//
//   auto* agent = obj.add_component<eng::NavMeshAgent>();
//   agent->speed = 4;
//   if (agent->set_destination(target)) ...      // moves during the frame, after update
//   agent->path_status() == eng::NavPathStatus::Partial  // the target cannot be reached; it goes as near as it can
//
// Agents move after every component's update (Phase::AfterUpdate) by the scaled frame time, along
// the path corridor, with acceleration, braking to stop at stopping_distance.
#pragma once
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;
struct ResourceFile;

// Triangle geometry read from a resource of kind "mesh": {"kind": "mesh", "vertices": [[x,y,z], ...]
// or [x,y,z, x,y,z, ...], "triangles": [i, j, k, ...]}. Navigation reads the file itself, so it does
// not depend on how rendering or physics keep their meshes.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three indices per triangle, validated against vertices
    static constexpr const char* kind = "mesh";
    static std::shared_ptr<NavGeometry> load_resource(const ResourceFile& f);
};

// A finished navigation mesh: the polygons and their detail triangles, as the build leaves them
// (vertices on the build's grid of cs x ch cells above bmin; see navigation::baked_mesh_text).
struct NavMeshData {
    float cs = 0, ch = 0;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int nvp = 6;                        // vertex slots per polygon (3 to 6)
    float walkable_height = 0, walkable_radius = 0, walkable_climb = 0;
    std::vector<uint16_t> verts;        // x, y, z cells per vertex
    std::vector<uint16_t> polys;        // per polygon: nvp vertex indices, then nvp neighbour links
    std::vector<uint8_t> areas;         // per polygon
    std::vector<uint16_t> flags;        // per polygon
    std::vector<uint32_t> detail_meshes;  // per polygon: vertex base, vertex count, triangle base, count
    std::vector<float> detail_verts;    // x, y, z per detail vertex
    std::vector<uint8_t> detail_tris;   // three vertex indices and a flags byte per detail triangle
    int polygon_count() const { return nvp > 0 ? static_cast<int>(polys.size() / (2 * nvp)) : 0; }
};

// A baked resource "NavMeshes/<scene name>" of kind "navmesh", in one of two forms:
// - finished: {"kind": "navmesh", "source": "<16 hex digits>", "cs": .., "ch": .., "bmin": [..],
//   "bmax": [..], "nvp": 6, "walkable": [height, radius, climb], "verts": [..], "polys": [..],
//   "areas": [..], "flags": [..], "detail_meshes": [..], "detail_verts": [..], "detail_tris": [..]}
//   as navigation::baked_mesh_text writes it; "source" fingerprints the surfaces and settings it was
//   built from. Every index is checked at load.
// - walkable triangles: the "vertices"/"triangles" members of a "mesh"; that scene's NavMeshSurface
//   components are then not rasterised, the triangles are instead.
struct BakedNavMesh {
    bool finished = false;
    NavGeometry geometry;  // the triangle form
    std::string source;    // the finished form
    NavMeshData mesh;
    static constexpr const char* kind = "navmesh";
    static std::shared_ptr<BakedNavMesh> load_resource(const ResourceFile& f);
};

// Marks static geometry for the navigation mesh. Without a mesh it is a box of `size` around
// `center` in the object's local space. Obstacles (walkable = false) cut holes into surfaces below.
class NavMeshSurface : public Component {
public:
    Vec3 size = Vec3::one();
    Vec3 center;
    std::shared_ptr<NavGeometry> mesh;
    bool walkable = true;

    void on_enable() override;
    void on_disable() override;
    static void describe(TypeBuilder<NavMeshSurface>& t);
};

// Same component under the name some asset files use.
class NavMeshSource final : public NavMeshSurface {
public:
    static void describe(TypeBuilder<NavMeshSource>& t);
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavAgentState;  // the agent's Detour corridor (navigation/agent.cpp)

class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;           // m/s
    float acceleration = 8.0f;    // m/s^2, also used to brake
    float angular_speed = 120.0f; // degrees/s when update_rotation is on
    float stopping_distance = 0;  // stops this far from the destination
    float radius = 0.5f;
    float height = 2.0f;
    bool update_rotation = true;  // turn the object towards its motion
    bool is_stopped = false;      // keeps the path but brakes to a stand

    // False (and a log line for NaN) when the mesh has nothing near the agent or the point.
    // A point that cannot be reached gives a Partial path to the nearest reachable place.
    bool set_destination(Vec3 target);
    void reset_path();
    // Moves the agent at once to the nearest mesh point; false when nothing is near.
    bool warp(Vec3 position);

    NavPathStatus path_status() const;
    bool path_pending() const { return false; }  // paths are found inside set_destination
    bool has_path() const;
    float remaining_distance() const;  // along the path; 0 without a path
    Vec3 velocity() const { return velocity_; }
    void set_velocity(Vec3 v);
    bool is_on_nav_mesh() const;
    Vec3 destination() const { return destination_; }
    Vec3 steering_target() const;  // the next corner of the path

    // Script-facing forms.
    void SetDestination(Vec3 target) { set_destination(target); }
    void Stop() { is_stopped = true; }
    void Resume() { is_stopped = false; }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    static void describe(TypeBuilder<NavMeshAgent>& t);

    // One movement step (the module calls it after update).
    void step(float dt);

private:
    friend struct NavAgentAccess;
    std::unique_ptr<NavAgentState> state_;
    Vec3 velocity_;
    Vec3 destination_;
};

struct NavBuildSettings {
    float agent_radius = 0.5f;   // walls are kept this far from paths
    float agent_height = 2.0f;
    float max_climb = 0.4f;      // step height
    float max_slope = 45.0f;     // degrees
    float cell_size = 0.0f;      // 0: from the agent radius and the world's size
    float cell_height = 0.1f;
};

namespace navigation {
// Builds (or rebuilds) the mesh now from the enabled surfaces and baked scene meshes. False when
// there was nothing walkable (agents then stay where they are).
bool build();
// The same, always through the full build: a finished baked mesh is never taken (the baking tool and
// the tests that compare a baked mesh with a built one).
bool build_from_surfaces();
// How the current mesh came to be: "" without a mesh, "built", or the baked resource's path.
const std::string& mesh_origin();
// The current mesh as a finished baked resource (empty without a mesh): the file the baking tool
// writes to assets/resources/NavMeshes/<scene name>.json. The same mesh gives the same text.
std::string baked_mesh_text();
// Asks for a rebuild before the next use.
void mark_dirty();
bool has_mesh();
int polygon_count();
NavBuildSettings& settings();  // takes effect on the next build

// Nearest point of the mesh within max_distance of the point.
std::optional<Vec3> sample_position(Vec3 point, float max_distance);
// Corners of the shortest path between two points (the end adjusted like an agent's destination).
struct PathResult {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;
};
PathResult calculate_path(Vec3 from, Vec3 to);
}  // namespace navigation

void register_navigation_module();

}  // namespace eng
