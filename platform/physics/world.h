// Inside the physics module: the Bullet world and the proxies that tie components to Bullet objects.
#pragma once
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace eng {

// Private state of the physics components, reached only from the module's sources.
struct PhysicsAccess {
    static bool& warned(const Collider& c) { return c.warned_; }
    static bool& warned(const Rigidbody& r) { return r.warned_; }
    static uint32_t& flags(CharacterController& c) { return c.flags_; }
    static Vec3& velocity(CharacterController& c) { return c.velocity_; }
    static float& fall_speed(CharacterController& c) { return c.fall_speed_; }
};

namespace phys {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 vec(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat quat(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Proxies are kept in creation order, so a world built the same way steps the same way.
inline uint64_t key(const Component& c) { return c.creation_order(); }

// Warns once per object about bad input.
void warn_once(bool& flag, const std::string& text);

struct BodyProxy;

// What a Bullet object's user pointer leads to.
struct Owner {
    enum Kind : uint8_t { Collider, Body } owner_kind;
    explicit Owner(Kind k) : owner_kind(k) {}
    // The Bullet object as the last narrowphase saw it (see Dispatcher).
    int seen_revision = -1;
    btTransform seen_pose;
    // The revision the Bullet object had when its bounding box was last refreshed (see DynamicsWorld).
    int bounds_revision = -1;
    // Out of the broadphase's lists of boxes updated lately while it stays unchanged (see DynamicsWorld).
    bool parked = false;
};

// One per enabled collider.
struct ColliderProxy : Owner {
    ColliderProxy() : Owner(Owner::Collider) {}
    eng::Collider* collider = nullptr;  // valid while registered
    ObjectId id;
    uint64_t order = 0;                 // the collider's key (its creation order)
    GameObject* owner_object = nullptr;  // the collider's object
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh_data;
    std::vector<btVector3> mesh_vertices;  // scaled copies the mesh shape points into
    std::vector<int> mesh_indices;
    std::unique_ptr<btCollisionObject> object;  // own Bullet object; null for a solid part of a body
    BodyProxy* body = nullptr;  // the body it belongs to or follows
    bool trigger = false;
    bool character = false;
    bool is_trigger = false;  // the collider's own switch when last rebuilt (a character's too)
    bool dirty = true;
    // The contact callbacks some component of the collider's object or of its body's object
    // overrides, worked out again when components come or go or the body changes.
    uint32_t listens = 0;
    uint64_t listens_epoch = ~0ull;
    uint64_t stamp = 0;  // the transform's pose stamp when last synced
    // The transform's pose when last synced, to notice moves.
    Vec3 pos;
    Quat rot;
    Vec3 scale = Vec3::one();
    int layer() const;
};

// One per enabled rigid body.
struct BodyProxy : Owner {
    BodyProxy() : Owner(Owner::Body) {}
    eng::Rigidbody* rb = nullptr;
    ObjectId id;
    uint64_t order = 0;  // the body's key (its creation order)
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // a body with no solid collider
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> parts;  // solid colliders, in compound child order
    btTransform principal = btTransform::getIdentity();  // centre of mass frame in the object's frame
    Vec3 pre_step_velocity;  // before the last step's solver: how fast it went into its contacts
    Vec3 written_pos;  // the transform's pose as the body last wrote or read it
    Quat written_rot;
    uint64_t written_stamp = 0;  // the transform's pose stamp when the pose above was taken
    bool dirty = true;
    bool has_move_pos = false, has_move_rot = false;  // kinematic moves waiting for the next step
    Vec3 move_pos;
    Quat move_rot;
    int layer() const;
};

struct JointProxy {
    eng::Joint* joint = nullptr;
    ObjectId id;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyProxy* a = nullptr;
    BodyProxy* b = nullptr;
    bool dirty = true;
};

// Broadphase pair filter: layers, same object, and "at least one side moves".
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct PairState {
    Ref<eng::Collider> a, b;
    bool trigger = false;
    uint32_t seen_step = 0;  // the last step that found the pair touching
    int touch = -1;          // its entry in that step's touch list
};

using PairKey = std::pair<uint64_t, uint64_t>;  // the colliders' creation orders, smaller first

// The pairs in contact, in an open-addressing table (linear probing, deletion by shifting back):
// lookups without hashing into nodes and, once grown to the map's size, no allocation.
class PairTable {
public:
    PairState* find(const PairKey& k);
    PairState& insert(const PairKey& k);  // a default state when new
    void erase(const PairKey& k);
    size_t size() const { return count_; }
    template <class F> void for_each(F&& f) {
        for (auto& s : slots_)
            if (s.used) f(s.key, s.state);
    }

private:
    struct Slot {
        PairKey key;
        PairState state;
        bool used = false;
    };
    size_t slot_of(const PairKey& k) const;
    void grow();
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// What one step's contact report works in; kept between steps so a steady step allocates nothing.
struct ContactBuffers {
    struct Touch {
        PairKey key;
        ColliderProxy* a;  // key order
        ColliderProxy* b;
        bool trigger;
        bool fresh;
        uint32_t first = 0, count = 0;  // its points in `points`, after grouping
    };
    struct Event {
        uint8_t type;  // ContactEvent
        Ref<eng::Collider> self, other;
        int collision = -1;  // index into `collisions` for collision events
        bool body_known = false;  // `body` is self's body as its proxy had it when the event was raised
        Rigidbody* body = nullptr;
    };
    std::vector<Touch> touches;
    std::vector<std::pair<int, ContactPoint>> raw;  // touch index, point on the pair's first collider
    std::vector<ContactPoint> points;
    std::vector<uint32_t> fill;
    std::vector<std::pair<PairKey, PairState>> exits;
    std::vector<Event> events;
    std::vector<Collision> collisions;
    size_t collisions_used = 0;
    std::vector<Ref<Component>> receivers;
};

// Bullet's dispatcher, skipping the narrowphase of a pair in which neither side changed since the
// last dispatch (same pose, same shape, and not a body the solver moves): its manifold already holds
// what the narrowphase would find again. Idle props resting on the ground cost nothing this way; a
// side that moves is tested again in the very step it moved.
class Dispatcher : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* c);
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    btCollisionWorld* world = nullptr;
    int tested = 0, skipped = 0;  // pairs of the last dispatch
    static inline bool skip_unchanged = true;
};

// Bullet's world, working out the bounding box of a static or kinematic object again only when the
// object changed since (its revision counts every change of pose or shape): a map's buildings and
// ground hand the broadphase the box they had, every step, as Bullet does, so the broadphase and
// the steps stay exactly as they were. Bodies the solver moves are worked out every step as before.
//
// Handing the broadphase an unchanged box only moves the object to the head of the broadphase's list
// of boxes updated this step, which keeps it among the moving objects' tree rather than letting it go
// over to the tree of objects left alone. An object that is handed its unchanged box every step (a
// static one, a kinematic one that never sleeps) is always in that list, and where it sits in it is
// never read: it is taken out of the list once ("parked") and left out while it stays unchanged, and
// put back just before anything updates its box or removes it. The broadphase's trees, its pairs and
// the order it finds them in stay those of handing the box over every step.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    // Bullet's, after putting a parked object back in the broadphase's lists (hides Bullet's own).
    void updateSingleAabb(btCollisionObject* o);
    void removeCollisionObject(btCollisionObject* o) override;
    void removeRigidBody(btRigidBody* b) override;
    // The box just worked out for a static or kinematic object is its current one: the next refresh
    // keeps it instead of working it out again.
    static void mark_bounds_current(btCollisionObject* o);
    int refreshed = 0, kept = 0;  // boxes of the last refresh
    int parked = 0;               // objects out of the broadphase's lists now
    static inline bool keep_still_bounds = true;

private:
    void unpark(btCollisionObject* o);
};

struct World {
    World();
    ~World();
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::map<uint64_t, std::unique_ptr<ColliderProxy>> colliders;
    std::map<uint64_t, std::unique_ptr<BodyProxy>> bodies;
    std::map<uint64_t, std::unique_ptr<JointProxy>> joints;
    // The proxies of the maps above in the same (key) order, flat, for the loops every step runs.
    std::vector<ColliderProxy*> collider_list;
    std::vector<BodyProxy*> body_list;
    PairTable pairs;
    uint32_t step_count = 0;
    int last_events = 0;  // contact events the last report raised
    ContactBuffers contacts;
    struct WriteOrder {
        int depth, seq;
        BodyProxy* body;
    };
    std::vector<WriteOrder> write_order;  // bodies to write back, parents first
    int reporting = 0;  // contact reports under way (a handler may step the world again)
    bool dirty = true;
};

World* world();         // null until something registers
World& ensure_world();

bool pair_allowed(const Owner* a, const Owner* b);
bool layers_collide(int a, int b);

// Brings shapes, bodies and joints up to date with their components.
void flush();
// Reads the transforms of standalone colliders and bodies into Bullet.
void sync_from_transforms(World& w);
void step(float dt);

ColliderProxy* proxy_of(const eng::Collider& c);
// The body a collider's proxy belongs to or follows (null for a static collider or a character):
// the collider's attached_rigidbody() whenever the proxies are up to date (after a flush).
inline Rigidbody* body_of(const ColliderProxy& p) { return p.body ? p.body->rb : nullptr; }
BodyProxy* proxy_of(const eng::Rigidbody& r);
// The collider behind a Bullet object, with the compound child index (or -1).
eng::Collider* collider_of(const btCollisionObject* o, int child);
ColliderProxy* collider_proxy_of(const btCollisionObject* o, int child);
// A transform moved under another parent: its colliders and those below find their body again.
void parent_changed(Transform& t);

// Shapes (colliders.cpp).
void build_shape(ColliderProxy& p, Vec3 scale, bool convex_only);
// The pose of a collider's shape in the world (transform pose plus scaled centre).
btTransform shape_pose(const eng::Collider& c);
bool is_live(const Component* c);

// The world pose of an object without scale.
void object_pose(const Transform& t, Vec3& pos, Quat& rot);

}  // namespace phys
}  // namespace eng
