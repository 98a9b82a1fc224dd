// Physics: colliders, rigid bodies, the character controller, joints and ragdolls, triggers and
// contacts, queries, layers and the collision matrix. Runs on Bullet inside the engine's fixed step.
//
//   Colliders    BoxCollider, SphereCollider, CapsuleCollider, MeshCollider (static triangle mesh)
//   Bodies       Rigidbody (mass, kinematic, gravity, forces, explosion force, sleeping)
//   Walking      CharacterController::move  (collide-and-slide, grounded, steps, slope limit)
//   Joints       HingeJoint, CharacterJoint; physics::instantiate_ragdoll
//   Queries      physics::raycast / raycast_all / overlap_sphere / overlap_box / closest_point
//   Contacts     Component::on_trigger_* (Collider&) and on_collision_* (const Collision&)
//
// Each fixed step (0.02 s): colliders follow their transforms, bodies step, bodies write their pose
// back to their transforms, then contacts are compared with the previous step and reported as
// enter / stay / exit to every component of both objects (disabled ones too; destroyed ones never).
// A pair reports only when at least one side moves (a rigid body or a character controller); two
// kinematic bodies report only when one of them asks for it (Rigidbody::set_kinematic_contacts).
// A collider whose object is destroyed drops out of its pairs without an exit call.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace eng {

class Rigidbody;
struct ResourceFile;
template <class T> class TypeBuilder;

// ---------------------------------------------------------------------------------------------
// Collision meshes: a resource of kind "mesh" with "vertices" ([[x,y,z], ...] or a flat list) and
// "triangles" (vertex indices, three per triangle), or only "bounds" {"center": [..], "size": [..]},
// which gives a box.

struct CollisionMesh {
    static constexpr const char* kind = "mesh";
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // indices, three per triangle, each checked against vertices
    Bounds local_bounds;
    static std::shared_ptr<CollisionMesh> load_resource(const ResourceFile& f);
    static std::shared_ptr<CollisionMesh> box(Vec3 center, Vec3 size);
};

// ---------------------------------------------------------------------------------------------
// Colliders

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh, Character };
    virtual Kind kind() const = 0;

    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool on);
    Vec3 center() const { return center_; }  // local offset of the shape
    void set_center(Vec3 c);

    // World-space axis-aligned box around the shape, from the current transform.
    Bounds bounds() const;
    // The nearest rigid body in this object or its parents (null when the collider is static).
    Rigidbody* attached_rigidbody() const;
    // Nearest point of the shape to p (p itself when inside), and of the bounds.
    Vec3 closest_point(Vec3 p) const;
    Vec3 closest_point_on_bounds(Vec3 p) const { return bounds().closest_point(p); }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    static void describe(TypeBuilder<Collider>& t);

protected:
    friend struct PhysicsAccess;
    void changed();  // shape parameters changed: rebuild before the next step or query
    Vec3 center_;
    bool is_trigger_ = false;
    mutable bool warned_ = false;  // bad shape or pose already logged
};

class BoxCollider : public Collider {
public:
    Kind kind() const override { return Kind::Box; }
    Vec3 size() const { return size_; }
    void set_size(Vec3 s);
    static void describe(TypeBuilder<BoxCollider>& t);

private:
    Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
public:
    Kind kind() const override { return Kind::Sphere; }
    float radius() const { return radius_; }
    void set_radius(float r);
    static void describe(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    Kind kind() const override { return Kind::Capsule; }
    float radius() const { return radius_; }
    void set_radius(float r);
    float height() const { return height_; }  // end to end, caps included
    void set_height(float h);
    int direction() const { return direction_; }  // 0 x, 1 y, 2 z
    void set_direction(int axis);
    static void describe(TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh; static or kinematic. On a moving body it stands in as the convex hull of its
// vertices.
class MeshCollider : public Collider {
public:
    Kind kind() const override { return Kind::Mesh; }
    const std::shared_ptr<CollisionMesh>& mesh() const { return mesh_; }
    void set_mesh(std::shared_ptr<CollisionMesh> m);
    static void describe(TypeBuilder<MeshCollider>& t);

private:
    std::shared_ptr<CollisionMesh> mesh_;
};

// ---------------------------------------------------------------------------------------------
// Rigid bodies. The body is made of the colliders on its object and on children without a body of
// their own; trigger colliders among them follow the body without pushing anything.

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, spread over the next step, mass ignored
    Impulse,         // mass * distance / time, at once
    VelocityChange,  // distance / time, at once, mass ignored
};

enum RigidbodyConstraints : uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 2, kFreezePositionY = 4, kFreezePositionZ = 8,
    kFreezeRotationX = 16, kFreezeRotationY = 32, kFreezeRotationZ = 64,
    kFreezePosition = 14, kFreezeRotation = 112, kFreezeAll = 126,
};

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void set_mass(float m);
    float drag() const { return drag_; }
    void set_drag(float d);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float d);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool on);  // a kinematic body follows its transform and pushes others
    // Two kinematic bodies pass through each other unheard, unless one of them reports its contacts
    // with other kinematic bodies (a creature's tail that meets a driving car). Off by default.
    bool kinematic_contacts() const { return kinematic_contacts_; }
    void set_kinematic_contacts(bool on) { kinematic_contacts_ = on; }
    uint32_t constraints() const { return constraints_; }
    void set_constraints(uint32_t c);
    bool freeze_rotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void set_freeze_rotation(bool on);

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;  // radians per second
    void set_angular_velocity(Vec3 w);
    Vec3 position() const;           // the body's origin (its object's position)
    Quat rotation() const;
    Vec3 world_center_of_mass() const;
    void move_position(Vec3 p);      // kinematic bodies: moves by the next step, pushing others
    void move_rotation(Quat q);

    void add_force(Vec3 f, ForceMode mode = ForceMode::Force);
    void add_relative_force(Vec3 local_f, ForceMode mode = ForceMode::Force);
    void add_torque(Vec3 t, ForceMode mode = ForceMode::Force);
    void add_force_at_position(Vec3 f, Vec3 world_point, ForceMode mode = ForceMode::Force);
    // A push away from centre: full power at the centre, falling linearly to zero at radius (radius
    // 0: no falloff), the distance measured to the nearest point of the body's colliders, where the
    // push applies. Its direction runs from the centre moved down by upwards_modifier to the body's
    // centre of mass, so a positive modifier also lifts.
    void add_explosion_force(float power, Vec3 centre, float radius, float upwards_modifier = 0,
                             ForceMode mode = ForceMode::Force);

    bool is_sleeping() const;
    void sleep();
    void wake_up();

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    static void describe(TypeBuilder<Rigidbody>& t);

private:
    friend struct PhysicsAccess;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    bool kinematic_contacts_ = false;
    uint32_t constraints_ = kFreezeNone;
    mutable bool warned_ = false;
};

// ---------------------------------------------------------------------------------------------
// Character controller: a capsule moved only by move(), sliding along what it meets.

enum CollisionFlags : uint32_t { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

class CharacterController : public Collider {
public:
    Kind kind() const override { return Kind::Character; }

    // Moves by motion (world units, not per second) and slides along walls and floors; steps up
    // ledges up to step_offset and stands on slopes up to slope_limit. Returns what it touched.
    uint32_t move(Vec3 motion);
    // Walks at speed (units per second) with gravity; true when grounded afterwards.
    bool simple_move(Vec3 speed);
    bool is_grounded() const { return (flags_ & kCollidedBelow) != 0; }
    uint32_t collision_flags() const { return flags_; }
    Vec3 velocity() const { return velocity_; }  // of the last move, per second of frame time

    float height() const { return height_; }
    void set_height(float h);
    float radius() const { return radius_; }
    void set_radius(float r);
    float step_offset() const { return step_offset_; }
    void set_step_offset(float s) { step_offset_ = s; }
    float slope_limit() const { return slope_limit_; }  // degrees
    void set_slope_limit(float deg) { slope_limit_ = deg; }
    float skin_width() const { return skin_width_; }
    void set_skin_width(float w) { skin_width_ = w; }
    float min_move_distance() const { return min_move_distance_; }
    void set_min_move_distance(float d) { min_move_distance_ = d; }

    static void describe(TypeBuilder<CharacterController>& t);

private:
    friend struct PhysicsAccess;
    float height_ = 2.0f;
    float radius_ = 0.5f;
    float step_offset_ = 0.3f;
    float slope_limit_ = 45.0f;
    float skin_width_ = 0.08f;
    float min_move_distance_ = 0.001f;
    uint32_t flags_ = kCollidedNone;
    Vec3 velocity_;
    float fall_speed_ = 0;  // simple_move's accumulated gravity
};

// ---------------------------------------------------------------------------------------------
// Joints: connect this object's body to connected_body (or to the world when empty). The anchor is
// in this object's local space; the joint forms at the first step where both bodies exist.

class Joint : public Component {
public:
    Ref<Rigidbody> connected_body;
    Vec3 anchor;
    Vec3 axis = Vec3::right();  // local hinge / twist axis
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    static void describe(TypeBuilder<Joint>& t);
};

// Rotates about axis; with use_limits between min_angle and max_angle (degrees).
class HingeJoint : public Joint {
public:
    bool use_limits = false;
    float min_angle = -45.0f;
    float max_angle = 45.0f;
    static void describe(TypeBuilder<HingeJoint>& t);
};

// A ball joint with a twist range about axis and a swing cone around it (degrees).
class CharacterJoint : public Joint {
public:
    float twist_limit = 20.0f;
    float swing_limit = 30.0f;
    static void describe(TypeBuilder<CharacterJoint>& t);
};

// ---------------------------------------------------------------------------------------------
// Contacts

struct ContactPoint {
    Vec3 point;
    Vec3 normal;            // pushes the receiving object away from the other
    float separation = 0;   // negative when overlapping
};

// What on_collision_* gets: the other side of the contact.
struct Collision {
    Ref<Collider> collider;        // the other collider
    Ref<Rigidbody> rigidbody;      // its body, if any
    Ref<GameObject> game_object;   // its object
    Vec3 relative_velocity;        // this object's velocity minus the other's
    std::vector<ContactPoint> contacts;

    Transform* transform() const { return game_object ? &game_object->transform() : nullptr; }
    const std::string& name() const;
    const std::string& tag() const;
    bool compare_tag(std::string_view t) const { return game_object && game_object->compare_tag(t); }
};

// ---------------------------------------------------------------------------------------------
// Queries

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<Transform> transform;  // the collider's transform
};

namespace physics {

inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

Vec3 gravity();
void set_gravity(Vec3 g);  // default (0, -9.81, 0)

// The collision matrix: layer pairs that neither collide nor report contacts.
void ignore_layer_collision(int a, int b, bool ignore = true);
bool layer_collision_ignored(int a, int b);
// The layers that collide with this one (a mask).
uint32_t collision_mask(int layer);

// Rays: origin, direction (any length), up to max_distance. Non-finite input logs and misses.
std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = INFINITY,
                                  uint32_t layer_mask = kDefaultRaycastLayers,
                                  QueryTriggers triggers = QueryTriggers::Collide);
std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance = INFINITY,
                                    uint32_t layer_mask = kDefaultRaycastLayers,
                                    QueryTriggers triggers = QueryTriggers::Collide);  // nearest first
std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, uint32_t layer_mask = kDefaultRaycastLayers,
                                   QueryTriggers triggers = QueryTriggers::Collide);

// Overlaps fill out with the colliders touching the shape, in a stable order, and return how many
// were written (never more than out.size()).
int overlap_sphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layer_mask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> overlap_sphere(Vec3 center, float radius, uint32_t layer_mask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
// The same colliders as overlap_sphere, written into a buffer the caller keeps (replacing what it
// held; its capacity is reused, so a kept buffer stops allocating once grown). Returns the count.
int overlap_sphere_into(Vec3 center, float radius, std::vector<Collider*>& out, uint32_t layer_mask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Collide);
int overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, std::span<Collider*> out,
                uint32_t layer_mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
std::vector<Collider*> overlap_box(Vec3 center, Vec3 half_extents, Quat rotation = Quat::identity(),
                                   uint32_t layer_mask = kAllLayers,
                                   QueryTriggers triggers = QueryTriggers::Collide);
bool check_sphere(Vec3 center, float radius, uint32_t layer_mask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Ignore);

Vec3 closest_point(Vec3 point, const Collider& c);

// Queries see colliders where they stood at the last step, plus colliders enabled or changed since.
// This pushes every transform change made since the last step into the world.
void sync_transforms();
// Runs one step of the given length outside the frame (tools and benchmarks; frames do it alone).
void simulate(float dt);

// Instantiates a ragdoll template (bodies, colliders and joints) at a pose; its bodies start awake
// with no velocity and fall under gravity. Null (logged) when the template is missing.
GameObject* instantiate_ragdoll(std::string_view resource_path, Vec3 position, Quat rotation);

// Live counts, for tests and the benchmark.
struct Stats {
    int colliders = 0, bodies = 0, joints = 0, trigger_pairs = 0, collision_pairs = 0;
    // Contact events the last step raised: only those some component on either side listens for.
    int contact_events = 0;
    // Overlapping pairs the last step tested, and those it left as they were because neither side
    // changed since the step before.
    int pairs_tested = 0, pairs_skipped = 0;
    // Bounding boxes the last step worked out, and those of static or kinematic objects it kept because
    // the object did not change since the box was worked out.
    int bounds_refreshed = 0, bounds_kept = 0;
    // Of those kept, the objects the broadphase need not be handed anything for while they stay
    // unchanged (static ones, kinematic ones that never sleep).
    int bounds_parked = 0;
};
Stats stats();
// Leaving unchanged pairs as they were is on by default; off, every overlapping pair is tested every
// step (for comparing the two: they give the same steps).
void set_skip_unchanged_pairs(bool on);
// Keeping the bounding boxes of unchanged static and kinematic objects is on by default; off, every
// active object's box is worked out every step (for comparing the two: they give the same steps).
void set_keep_still_bounds(bool on);
// The body the physics world holds the collider in (or has it follow), once every change made so far
// is in the world: what contact reports name as its body. Null for a static collider, a character,
// or a collider not in the world. Always the collider's attached_rigidbody() (for tests).
Rigidbody* body_in_world(const Collider& c);

}  // namespace physics

// Registers the physics types, the fixed-step hook and the reset hook. Idempotent.
void register_physics_module();

}  // namespace eng
