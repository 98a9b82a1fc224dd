// The Bullet world: proxies kept in step with components, the fixed step, and contact reports.
#include "platform/physics/world.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/describe.h"

namespace eng {
namespace phys {

namespace {
std::unique_ptr<World> g_world;
Vec3 g_gravity{0, -9.81f, 0};
uint32_t g_ignore[32] = {};  // bit b of g_ignore[a]: layers a and b do not collide

constexpr float kTouch = 0.01f;  // contact points closer than this count as touching
}  // namespace

void warn_once(bool& flag, const std::string& text) {
    if (flag) return;
    flag = true;
    log::warning(text);
}

int ColliderProxy::layer() const { return collider->game_object().layer(); }
int BodyProxy::layer() const { return rb->game_object().layer(); }

namespace {
// Unchanged since the last dispatch: pose and shape as then. Bullet counts every change of pose or
// shape that goes through the object in its revision; the solver moves a dynamic body's pose without
// counting, so a resting one is compared in full and a moving one never counts as unchanged.
bool dynamic(const btCollisionObject* o) { return o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                                                  !o->isStaticOrKinematicObject(); }

bool unchanged(const btCollisionObject* o) {
    const auto* owner = static_cast<const Owner*>(o->getUserPointer());
    if (!owner || owner->seen_revision != o->getUpdateRevisionInternal()) return false;
    if (!dynamic(o)) return true;
    return !o->isActive() && owner->seen_pose == o->getWorldTransform();
}

void near_callback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto& self = static_cast<Dispatcher&>(d);
    // A pair with an algorithm went through a dispatch before, whose snapshot unchanged() reads.
    if (Dispatcher::skip_unchanged && pair.m_algorithm && unchanged(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
        unchanged(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject))) {
        ++self.skipped;
        return;
    }
    ++self.tested;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}
}  // namespace

Dispatcher::Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) { setNearCallback(near_callback); }

void Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                           btDispatcher* dispatcher) {
    tested = skipped = 0;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    if (!world) return;
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        if (auto* owner = static_cast<Owner*>(o->getUserPointer())) {
            owner->seen_revision = o->getUpdateRevisionInternal();
            if (dynamic(o)) owner->seen_pose = o->getWorldTransform();
        }
    }
}

namespace {
// The broadphase's own list operations on its proxies (a list's head is its first item).
void list_remove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}
void list_prepend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}
}  // namespace

void DynamicsWorld::unpark(btCollisionObject* o) {
    auto* owner = static_cast<Owner*>(o->getUserPointer());
    if (!owner || !owner->parked) return;
    owner->parked = false;
    --parked;
    auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (!proxy) return;
    // Where the object was as of the last refresh: in the list of the stage before the current one.
    const int stage = (bp->m_stageCurrent + btDbvtBroadphase::STAGECOUNT - 1) % btDbvtBroadphase::STAGECOUNT;
    proxy->stage = stage;
    list_prepend(proxy, bp->m_stageRoots[stage]);
}

void DynamicsWorld::updateSingleAabb(btCollisionObject* o) {
    unpark(o);
    btDiscreteDynamicsWorld::updateSingleAabb(o);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
    unpark(o);
    btDiscreteDynamicsWorld::removeCollisionObject(o);
}

void DynamicsWorld::removeRigidBody(btRigidBody* b) {
    unpark(b);
    btDiscreteDynamicsWorld::removeRigidBody(b);
}

void DynamicsWorld::mark_bounds_current(btCollisionObject* o) {
    auto* owner = static_cast<Owner*>(o->getUserPointer());
    if (owner && !dynamic(o)) owner->bounds_revision = o->getUpdateRevisionInternal();
}

void DynamicsWorld::updateAabbs() {
    refreshed = kept = 0;
    auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
    unsigned still_parked = 0;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        auto* owner = static_cast<Owner*>(o->getUserPointer());
        if (owner && owner->parked) {
            if (keep_still_bounds && owner->bounds_revision == o->getUpdateRevisionInternal() && o->isActive()) {
                ++still_parked;
                continue;
            }
            unpark(o);
        }
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        if (owner && !dynamic(o)) {
            const int revision = o->getUpdateRevisionInternal();
            if (btBroadphaseProxy* h = o->getBroadphaseHandle();
                keep_still_bounds && h && owner->bounds_revision == revision) {
                // The box Bullet worked out last time, handed to the broadphase as Bullet itself would.
                auto* proxy = static_cast<btDbvtProxy*>(h);
                const int state = o->getActivationState();
                const bool always_refreshed =
                    state == DISABLE_DEACTIVATION || (state == ACTIVE_TAG && o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT);
                const btDbvtVolume box = btDbvtVolume::FromMM(h->m_aabbMin, h->m_aabbMax);
                if (always_refreshed && proxy->stage != btDbvtBroadphase::STAGECOUNT && proxy->leaf->volume.Contain(box)) {
                    // What handing it over would do (its box is inside its leaf: the tree stays), bar
                    // putting it at the head of the current stage's list: it leaves the lists.
                    ++bp->m_updates_call;
                    list_remove(proxy, bp->m_stageRoots[proxy->stage]);
                    proxy->links[0] = proxy->links[1] = nullptr;
                    proxy->stage = bp->m_stageCurrent;
                    owner->parked = true;
                    ++parked;
                } else {
                    const btVector3 lo = h->m_aabbMin, hi = h->m_aabbMax;
                    bp->setAabb(h, lo, hi, m_dispatcher1);
                }
                ++kept;
                continue;
            }
            owner->bounds_revision = revision;
        }
        ++refreshed;
        updateSingleAabb(o);
    }
    // Each parked object counts as handed its box, as in the broadphase's own count.
    bp->m_updates_call += still_parked;
    kept += int(still_parked);
}

World::World() {
    dispatcher.world = &world;
    world.setGravity(bt(g_gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders update their boxes themselves when they move.
    world.setForceUpdateAllAabbs(false);
    // The same inputs give the same steps: no randomised solver order.
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
}

World::~World() {
    for (auto& [k, j] : joints)
        if (j->constraint) world.removeConstraint(j->constraint.get());
    for (auto& [k, b] : bodies)
        if (b->body) world.removeRigidBody(b->body.get());
    for (auto& [k, c] : colliders)
        if (c->object) world.removeCollisionObject(c->object.get());
}

World* world() { return g_world.get(); }

// ---------------------------------------------------------------------------------------------
// The pair table

size_t PairTable::slot_of(const PairKey& k) const {
    uint64_t h = k.first * 0x9E3779B97F4A7C15ull ^ (k.second + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return size_t(h) & (slots_.size() - 1);
}

PairState* PairTable::find(const PairKey& k) {
    if (slots_.empty()) return nullptr;
    for (size_t i = slot_of(k);; i = (i + 1) & (slots_.size() - 1)) {
        Slot& s = slots_[i];
        if (!s.used) return nullptr;
        if (s.key == k) return &s.state;
    }
}

PairState& PairTable::insert(const PairKey& k) {
    if (PairState* s = find(k)) return *s;
    if ((count_ + 1) * 2 > slots_.size()) grow();
    size_t i = slot_of(k);
    while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
    slots_[i].used = true;
    slots_[i].key = k;
    slots_[i].state = PairState{};
    ++count_;
    return slots_[i].state;
}

void PairTable::erase(const PairKey& k) {
    if (slots_.empty()) return;
    const size_t mask = slots_.size() - 1;
    size_t i = slot_of(k);
    while (slots_[i].used && !(slots_[i].key == k)) i = (i + 1) & mask;
    if (!slots_[i].used) return;
    // Shift later entries of the run back so every entry stays reachable from its home slot.
    for (size_t j = (i + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
        size_t home = slot_of(slots_[j].key);
        bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        slots_[i] = std::move(slots_[j]);
        i = j;
    }
    slots_[i].used = false;
    slots_[i].state = PairState{};
    --count_;
}

void PairTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    count_ = 0;
    for (auto& s : old)
        if (s.used) insert(s.key) = std::move(s.state);
}
World& ensure_world() {
    if (!g_world) g_world = std::make_unique<World>();
    return *g_world;
}

bool layers_collide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !(g_ignore[a] >> b & 1u);
}

namespace {
struct Side {
    const GameObject* object = nullptr;
    const BodyProxy* body = nullptr;
    int layer = 0;
    bool moving = false;
    bool trigger = false;
    bool character = false;
};

bool describe_side(const Owner* o, Side& s) {
    if (!o) return false;
    if (o->owner_kind == Owner::Body) {
        auto* b = static_cast<const BodyProxy*>(o);
        if (b->parts.empty()) return false;
        s.object = &b->rb->game_object();
        s.body = b;
        s.layer = b->layer();
        s.moving = true;
    } else {
        auto* c = static_cast<const ColliderProxy*>(o);
        s.object = &c->collider->game_object();
        s.body = c->body;
        s.layer = c->layer();
        s.moving = c->body != nullptr || c->character;
        s.trigger = c->trigger;
        s.character = c->character;
    }
    return true;
}
}  // namespace

bool pair_allowed(const Owner* a, const Owner* b) {
    Side x, y;
    if (!describe_side(a, x) || !describe_side(b, y)) return false;
    if (!x.moving && !y.moving) return false;
    if (x.object == y.object) return false;
    if (x.body && x.body == y.body) return false;
    // A controller carries its own children (a tail, a weapon): no contacts with them.
    if (x.character && y.object->transform().is_child_of(x.object->transform())) return false;
    if (y.character && x.object->transform().is_child_of(y.object->transform())) return false;
    return layers_collide(x.layer, y.layer);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (!o0 || !o1) return false;
    return pair_allowed(static_cast<const Owner*>(o0->getUserPointer()),
                        static_cast<const Owner*>(o1->getUserPointer()));
}

ColliderProxy* proxy_of(const eng::Collider& c) {
    if (!g_world) return nullptr;
    auto it = g_world->colliders.find(key(c));
    return it == g_world->colliders.end() ? nullptr : it->second.get();
}

BodyProxy* proxy_of(const eng::Rigidbody& r) {
    if (!g_world) return nullptr;
    auto it = g_world->bodies.find(key(r));
    return it == g_world->bodies.end() ? nullptr : it->second.get();
}

ColliderProxy* collider_proxy_of(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    auto* owner = static_cast<Owner*>(o->getUserPointer());
    if (!owner) return nullptr;
    if (owner->owner_kind == Owner::Collider) return static_cast<ColliderProxy*>(owner);
    auto* b = static_cast<BodyProxy*>(owner);
    if (child < 0 || child >= int(b->parts.size())) return b->parts.size() == 1 ? b->parts[0] : nullptr;
    return b->parts[size_t(child)];
}

eng::Collider* collider_of(const btCollisionObject* o, int child) {
    ColliderProxy* p = collider_proxy_of(o, child);
    return p ? p->collider : nullptr;
}

// Neither the component nor its object (nor a parent, which takes it along) is being destroyed.
bool is_live(const Component* c) {
    if (!c || c->is_destroying()) return false;
    for (const Transform* t = &c->transform(); t; t = t->parent())
        if (t->game_object().is_destroying()) return false;
    return true;
}

void object_pose(const Transform& t, Vec3& pos, Quat& rot) {
    pos = t.position();
    rot = t.rotation();
}

// ---------------------------------------------------------------------------------------------
// Keeping proxies up to date

namespace {

void remove_joint_constraint(World& w, JointProxy& j) {
    if (j.constraint) {
        w.world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.a = j.b = nullptr;
    j.dirty = true;
    w.dirty = true;
}

void drop_joints_on(World& w, const BodyProxy* b) {
    for (auto& [k, j] : w.joints)
        if (j->a == b || j->b == b) remove_joint_constraint(w, *j);
}

void remove_collider_object(World& w, ColliderProxy& p) {
    if (p.object) {
        w.world.removeCollisionObject(p.object.get());
        p.object.reset();
    }
    if (p.body && !p.trigger) {
        p.body->dirty = true;
        // The body still lists this part until it rebuilds; keep it out of contact lookups.
        auto& parts = p.body->parts;
        for (auto*& q : parts)
            if (q == &p) q = nullptr;
        std::erase(parts, nullptr);
        w.dirty = true;
    }
    p.body = nullptr;
    p.listens_epoch = ~0ull;
}

void rebuild_collider(World& w, ColliderProxy& p) {
    remove_collider_object(w, p);
    eng::Collider& c = *p.collider;
    p.character = c.kind() == Collider::Kind::Character;
    p.is_trigger = c.is_trigger();
    p.trigger = p.is_trigger && !p.character;
    BodyProxy* body = nullptr;
    if (!p.character)
        if (Rigidbody* rb = c.attached_rigidbody()) body = proxy_of(*rb);
    p.body = body;
    Vec3 pos;
    Quat rot;
    object_pose(c.transform(), pos, rot);
    p.pos = pos;
    p.rot = rot;
    p.scale = c.transform().lossy_scale();
    p.stamp = 0;
    bool on_moving_body = body && !body->rb->is_kinematic();
    build_shape(p, p.scale, on_moving_body && !p.trigger);
    if (!p.shape) {
        // Nothing to collide with (logged while building); the collider stays out of the world.
        p.body = nullptr;
    } else if (body && !p.trigger) {
        body->dirty = true;  // the body gathers its solid parts when it rebuilds
        w.dirty = true;
    } else {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(p.shape.get());
        obj->setUserPointer(static_cast<Owner*>(&p));
        int flags = 0;
        if (p.character || body) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            obj->setActivationState(DISABLE_DEACTIVATION);
        } else {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        }
        if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        btTransform pose = shape_pose(c);
        if (!vec(pose.getOrigin()).is_finite() || !finite(quat(pose.getRotation()))) {
            warn_once(PhysicsAccess::warned(c), c.describe_self() + ": position is not a number; placed at the origin");
            pose.setIdentity();
        }
        obj->setWorldTransform(pose);
        w.world.addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        p.object = std::move(obj);
        p.bounds_revision = -1;  // a new object: its revisions count afresh
    }
    p.dirty = false;
}

void rebuild_body(World& w, BodyProxy& b) {
    drop_joints_on(w, &b);
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool had = false, was_active = true;
    if (b.body) {
        lin = b.body->getLinearVelocity();
        ang = b.body->getAngularVelocity();
        was_active = b.body->isActive();
        had = true;
        w.world.removeRigidBody(b.body.get());
        b.body.reset();
    }
    Rigidbody& rb = *b.rb;
    b.parts.clear();
    for (auto& [k, c] : w.colliders)
        if (c->body == &b && !c->trigger && !c->character && c->shape) b.parts.push_back(c.get());
    Vec3 pos;
    Quat rot;
    object_pose(rb.transform(), pos, rot);
    if (!pos.is_finite() || !finite(rot)) {
        warn_once(PhysicsAccess::warned(rb), rb.describe_self() + ": pose is not a number; placed at the origin");
        pos = Vec3::zero();
        rot = Quat::identity();
    }
    btTransform object(bt(rot), bt(pos));
    btTransform inv = object.inverse();
    float mass = rb.is_kinematic() ? 0.0f : std::max(rb.mass(), 1e-4f);
    b.compound = std::make_unique<btCompoundShape>(false, int(b.parts.size()));
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    b.principal.setIdentity();
    if (b.parts.empty()) {
        if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder.get();
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    } else {
        std::vector<btScalar> masses;
        for (ColliderProxy* part : b.parts) {
            b.compound->addChildShape(inv * shape_pose(*part->collider), part->shape.get());
            btVector3 mn, mx;
            part->shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = mx - mn;
            masses.push_back(std::max(btScalar(1e-6), e.x() * e.y() * e.z()));
        }
        btScalar total = 0;
        for (btScalar m : masses) total += m;
        for (btScalar& m : masses) m = m / total * std::max(mass, 1e-4f);
        btTransform principal;
        btVector3 pinertia;
        b.compound->calculatePrincipalAxisTransform(masses.data(), principal, pinertia);
        if (!std::isfinite(principal.getOrigin().x()) || !std::isfinite(pinertia.x())) {
            principal.setIdentity();
            pinertia = btVector3(1, 1, 1);
        }
        // Children relative to the centre of mass frame.
        btTransform pinv = principal.inverse();
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
            b.compound->updateChildTransform(i, pinv * b.compound->getChildTransform(i), false);
        b.compound->recalculateLocalAabb();
        b.principal = principal;
        shape = b.compound.get();
        if (mass > 0) inertia = pinertia;
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = object * b.principal;
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    auto body = std::make_unique<btRigidBody>(info);
    body->setUserPointer(static_cast<Owner*>(&b));
    if (rb.is_kinematic()) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (b.parts.empty()) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    float d = std::max(0.0f, rb.drag()), ad = std::max(0.0f, rb.angular_drag());
    body->setDamping(d / (1 + d), ad / (1 + ad));
    uint32_t fc = rb.constraints();
    body->setLinearFactor(btVector3(fc & kFreezePositionX ? 0 : 1, fc & kFreezePositionY ? 0 : 1, fc & kFreezePositionZ ? 0 : 1));
    body->setAngularFactor(btVector3(fc & kFreezeRotationX ? 0 : 1, fc & kFreezeRotationY ? 0 : 1, fc & kFreezeRotationZ ? 0 : 1));
    w.world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.bounds_revision = -1;
    if (!rb.use_gravity()) {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    if (had && !rb.is_kinematic()) {
        body->setLinearVelocity(lin);
        body->setAngularVelocity(ang);
        if (!was_active) body->setActivationState(ISLAND_SLEEPING);
    }
    b.body = std::move(body);
    b.written_pos = pos;
    b.written_rot = rot;
    b.written_stamp = 0;
    b.dirty = false;
    // Joints waiting for this body try again.
    for (auto& [k, j] : w.joints)
        if (!j->constraint) j->dirty = true;
}

}  // namespace

btTypedConstraint* make_joint_constraint(const Joint& j, BodyProxy& a, BodyProxy* b);  // joints.cpp

namespace {
void rebuild_joint(World& w, JointProxy& j) {
    remove_joint_constraint(w, j);
    Joint& joint = *j.joint;
    Rigidbody* own = joint.get_component<Rigidbody>();
    BodyProxy* a = own ? proxy_of(*own) : nullptr;
    BodyProxy* b = joint.connected_body ? proxy_of(*joint.connected_body) : nullptr;
    j.dirty = false;
    if (!a || !a->body) return;  // tried again when a body appears
    if (joint.connected_body.id().index != 0 && (!b || !b->body)) return;  // never pinned to the world by accident
    btTypedConstraint* c = make_joint_constraint(joint, *a, b);
    if (!c) return;
    j.constraint.reset(c);
    j.a = a;
    j.b = b;
    w.world.addConstraint(c, true);
}
}  // namespace

void flush() {
    World* w = g_world.get();
    if (!w || !w->dirty) return;
    for (auto& [k, c] : w->colliders)
        if (c->dirty) rebuild_collider(*w, *c);
    for (auto& [k, b] : w->bodies)
        if (b->dirty) rebuild_body(*w, *b);
    for (auto& [k, j] : w->joints)
        if (j->dirty) rebuild_joint(*w, *j);
    w->dirty = false;
}

// ---------------------------------------------------------------------------------------------
// Registration (called by the components)

namespace {
template <class P> void list_insert(std::vector<P*>& list, P* p) {
    auto at = std::lower_bound(list.begin(), list.end(), p, [](const P* x, const P* y) { return x->order < y->order; });
    list.insert(at, p);
}
template <class P> void list_erase(std::vector<P*>& list, P* p) {
    auto at = std::lower_bound(list.begin(), list.end(), p, [](const P* x, const P* y) { return x->order < y->order; });
    if (at != list.end() && *at == p) list.erase(at);
}
}  // namespace

void register_collider(eng::Collider& c) {
    World& w = ensure_world();
    auto& slot = w.colliders[key(c)];
    if (!slot) {
        slot = std::make_unique<ColliderProxy>();
        slot->collider = &c;
        slot->id = c.id();
        slot->order = key(c);
        slot->owner_object = &c.game_object();
        list_insert(w.collider_list, slot.get());
    }
    slot->dirty = true;
    w.dirty = true;
}

void unregister_collider(eng::Collider& c) {
    World* w = g_world.get();
    if (!w) return;
    auto it = w->colliders.find(key(c));
    if (it == w->colliders.end()) return;
    remove_collider_object(*w, *it->second);
    list_erase(w->collider_list, it->second.get());
    w->colliders.erase(it);
}

void mark_collider_dirty(const eng::Collider& c) {
    if (ColliderProxy* p = proxy_of(c)) {
        p->dirty = true;
        g_world->dirty = true;
    }
}

namespace {
void mark_subtree_colliders(World& w, const Rigidbody& rb) {
    const Transform& root = rb.transform();
    for (auto& [k, c] : w.colliders) {
        const Transform& t = c->collider->transform();
        if (&t == &root || t.is_child_of(root)) c->dirty = true;
    }
    w.dirty = true;
}
}  // namespace

void parent_changed(Transform& t) {
    World* w = g_world.get();
    if (!w) return;
    w->dirty = true;  // contacts being delivered now look their bodies up afresh
    if (w->colliders.empty()) return;
    // The colliders at and below t may now belong to another body (or to none): they are built again,
    // which takes them out of the body they were part of and into the one they now have.
    auto visit = [w](auto& self, Transform& at) -> void {
        for (auto& c : at.game_object().components())
            if (auto* col = dynamic_cast<eng::Collider*>(c.get()))
                if (ColliderProxy* p = proxy_of(*col)) {
                    p->dirty = true;
                    w->dirty = true;
                }
        for (Transform* child : at.children()) self(self, *child);
    };
    visit(visit, t);
}

void register_body(eng::Rigidbody& rb) {
    World& w = ensure_world();
    auto& slot = w.bodies[key(rb)];
    if (!slot) {
        slot = std::make_unique<BodyProxy>();
        slot->rb = &rb;
        slot->id = rb.id();
        slot->order = key(rb);
        list_insert(w.body_list, slot.get());
    }
    slot->dirty = true;
    mark_subtree_colliders(w, rb);
}

void unregister_body(eng::Rigidbody& rb) {
    World* w = g_world.get();
    if (!w) return;
    auto it = w->bodies.find(key(rb));
    if (it == w->bodies.end()) return;
    BodyProxy* b = it->second.get();
    drop_joints_on(*w, b);
    for (auto& [k, c] : w->colliders)
        if (c->body == b) {
            if (c->object) {
                w->world.removeCollisionObject(c->object.get());
                c->object.reset();
            }
            c->body = nullptr;
            c->listens_epoch = ~0ull;
            c->dirty = true;
        }
    if (b->body) w->world.removeRigidBody(b->body.get());
    list_erase(w->body_list, b);
    w->bodies.erase(it);
    w->dirty = true;
}

void mark_body_dirty(const eng::Rigidbody& rb) {
    World* w = g_world.get();
    if (!w) return;
    if (BodyProxy* b = proxy_of(rb)) {
        b->dirty = true;
        // Kinematic and moving bodies use different shapes for meshes.
        mark_subtree_colliders(*w, rb);
    }
}

void register_joint(eng::Joint& j) {
    World& w = ensure_world();
    auto& slot = w.joints[key(j)];
    if (!slot) {
        slot = std::make_unique<JointProxy>();
        slot->joint = &j;
        slot->id = j.id();
    }
    slot->dirty = true;
    w.dirty = true;
}

void unregister_joint(eng::Joint& j) {
    World* w = g_world.get();
    if (!w) return;
    auto it = w->joints.find(key(j));
    if (it == w->joints.end()) return;
    remove_joint_constraint(*w, *it->second);
    w->joints.erase(it);
}

// ---------------------------------------------------------------------------------------------
// The step

namespace {
bool same_pose(Vec3 a, Quat qa, Vec3 b, Quat qb) {
    return a == b && qa == qb;
}

void sync_standalone(World& w, ColliderProxy& p) {
    // The collider's object is its proxy's: the collider itself is read only when it moved.
    const Transform& t = p.owner_object->transform();
    const uint64_t stamp = t.pose_stamp();
    if (stamp == p.stamp) return;  // not moved since the last sync
    eng::Collider& c = *p.collider;
    Vec3 pos;
    Quat rot;
    object_pose(t, pos, rot);
    if (same_pose(pos, rot, p.pos, p.rot)) {
        if (t.lossy_scale() == p.scale) p.stamp = stamp;
        return;
    }
    if (!pos.is_finite() || !finite(rot)) {
        warn_once(PhysicsAccess::warned(c), c.describe_self() + ": position is not a number; the collider stays where it was");
        return;
    }
    Vec3 scale = t.lossy_scale();
    p.pos = pos;
    p.rot = rot;
    if (!(scale == p.scale)) {
        p.dirty = true;
        w.dirty = true;
        return;
    }
    p.stamp = stamp;
    p.object->setWorldTransform(shape_pose(c));
    w.world.updateSingleAabb(p.object.get());
    DynamicsWorld::mark_bounds_current(p.object.get());
}
}  // namespace

void sync_from_transforms(World& w) {
    // Most colliders did not move: the loop is mostly reading their transforms, which lie apart on
    // the heap, so it asks for those a few places ahead.
    const size_t n = w.collider_list.size();
    constexpr size_t kAhead = 6;
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) __builtin_prefetch(w.collider_list[i + 2 * kAhead]);
        if (i + kAhead < n) __builtin_prefetch(&w.collider_list[i + kAhead]->owner_object->transform());
        ColliderProxy* p = w.collider_list[i];
        if (p->object && !p->dirty) sync_standalone(w, *p);
    }
    for (BodyProxy* b : w.body_list) {
        if (!b->body || b->dirty) continue;
        Rigidbody& rb = *b->rb;
        // Not moved since its pose was last written or read, nothing waiting: Bullet has it already.
        if (!b->has_move_pos && !b->has_move_rot && b->written_stamp != 0 &&
            b->written_stamp == rb.transform().pose_stamp())
            continue;
        Vec3 pos;
        Quat rot;
        object_pose(rb.transform(), pos, rot);
        if (b->has_move_pos) pos = b->move_pos;
        if (b->has_move_rot) rot = b->move_rot;
        if (same_pose(pos, rot, b->written_pos, b->written_rot) && !rb.is_kinematic()) continue;
        if (!pos.is_finite() || !finite(rot)) {
            warn_once(PhysicsAccess::warned(rb), rb.describe_self() + ": position is not a number; the body stays where it was");
            b->has_move_pos = b->has_move_rot = false;
            continue;
        }
        btTransform target = btTransform(bt(rot), bt(pos)) * b->principal;
        if (rb.is_kinematic()) {
            b->body->setWorldTransform(target);
            if (b->has_move_pos || b->has_move_rot) {
                rb.transform().set_position(pos);
                rb.transform().set_rotation(rot);
                b->has_move_pos = b->has_move_rot = false;
            }
        } else {
            // Game code placed the body: it goes there at once.
            b->body->setWorldTransform(target);
            b->body->setInterpolationWorldTransform(target);
            b->body->activate(true);
            if (b->has_move_pos || b->has_move_rot) {
                rb.transform().set_position(pos);
                rb.transform().set_rotation(rot);
                b->has_move_pos = b->has_move_rot = false;
            }
        }
        b->written_pos = rb.transform().position();
        b->written_rot = rb.transform().rotation();
        b->written_stamp = rb.transform().pose_stamp();
        w.world.updateSingleAabb(b->body.get());
        DynamicsWorld::mark_bounds_current(b->body.get());
    }
}

namespace {
void write_back(World& w) {
    // Parents first: a parent's move carries its children, whose own bodies then set them right.
    // Sorted by depth, then by the bodies' own order: stable, in a buffer kept between steps.
    auto& order = w.write_order;
    order.clear();
    for (BodyProxy* b : w.body_list) {
        if (!b->body || b->rb->is_kinematic() || !b->body->isActive()) continue;
        int depth = 0;
        for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) ++depth;
        order.push_back({depth, int(order.size()), b});
    }
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.seq < y.seq;
    });
    for (auto& [depth, seq, b] : order) {
        btTransform t = b->body->getWorldTransform() * b->principal.inverse();
        Vec3 pos = vec(t.getOrigin());
        Quat rot = quat(t.getRotation()).normalized();
        Rigidbody& rb = *b->rb;
        if (!pos.is_finite()) {
            warn_once(PhysicsAccess::warned(rb), rb.describe_self() + ": the body's pose became not a number; it was stopped");
            btTransform back = btTransform(bt(b->written_rot), bt(b->written_pos)) * b->principal;
            b->body->setWorldTransform(back);
            b->body->setLinearVelocity(btVector3(0, 0, 0));
            b->body->setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Transform& tr = rb.transform();
        tr.set_position(pos);
        tr.set_rotation(rot);
        b->written_pos = tr.position();
        b->written_rot = tr.rotation();
        b->written_stamp = tr.pose_stamp();
    }
    // Triggers riding on bodies follow them.
    for (ColliderProxy* p : w.collider_list)
        if (p->object && p->body && !p->dirty) sync_standalone(w, *p);
}

enum ContactEvent : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

constexpr uint32_t kEventBits[] = {kTriggerEnter, kTriggerStay, kTriggerExit,
                                   kCollisionEnter, kCollisionStay, kCollisionExit};

// Velocities as they were going into the step, so an impact reads as an impact.
Vec3 velocity_at(const ColliderProxy& p) {
    if (p.body) return p.body->pre_step_velocity;
    if (p.character) return static_cast<const CharacterController&>(*p.collider).velocity();
    return {};
}

Vec3 velocity_at(const eng::Collider& c) {
    if (Rigidbody* rb = c.attached_rigidbody()) {
        BodyProxy* b = proxy_of(*rb);
        return b ? b->pre_step_velocity : Vec3{};
    }
    if (c.kind() == Collider::Kind::Character)
        return static_cast<const CharacterController&>(c).velocity();
    return {};
}

bool has_moving_body(const ColliderProxy& p) {
    Rigidbody* rb = body_of(p);
    return rb && !rb->is_kinematic();
}

bool collision_reports(const ColliderProxy& a, const ColliderProxy& b) {
    if (has_moving_body(a) || has_moving_body(b)) return true;
    if ((a.character && b.body) || (b.character && a.body)) return true;
    // Two kinematic bodies: heard only when one of them listens for such contacts.
    Rigidbody* ra = body_of(a);
    Rigidbody* rb = body_of(b);
    return ra && rb && (ra->kinematic_contacts() || rb->kinematic_contacts());
}

// The contact callbacks the components of an object override (all of them for a component whose
// type is not described).
uint32_t listened(const GameObject& g) {
    uint32_t bits = 0;
    for (auto& c : g.components()) {
        const TypeInfo* t = c->type();
        bits |= t ? t->callbacks : ~0u;
    }
    return bits;
}

// Whether a component on the collider's object, or on the object of its body, overrides the callback;
// kept in the proxy until components come or go or the collider's body changes.
bool has_listener(ColliderProxy& p, uint32_t bit) {
    const uint64_t epoch = eng::world().components_epoch;
    if (p.listens_epoch != epoch) {
        uint32_t bits = listened(*p.owner_object);
        if (Rigidbody* rb = body_of(p))
            if (&rb->game_object() != p.owner_object) bits |= listened(rb->game_object());
        p.listens = bits;
        p.listens_epoch = epoch;
    }
    return (p.listens & bit) != 0;
}

// The same, worked out from the components (for a collider that may have left the world).
bool has_listener(const eng::Collider& self, uint32_t bit) {
    auto listens = [bit](const GameObject& g) {
        for (auto& c : g.components()) {
            const TypeInfo* t = c->type();
            if (!t || (t->callbacks & bit)) return true;
        }
        return false;
    };
    const GameObject& g = self.game_object();
    if (listens(g)) return true;
    if (Rigidbody* rb = self.attached_rigidbody())
        if (&rb->game_object() != &g && listens(rb->game_object())) return true;
    return false;
}

// To every component that overrides the callback, on the collider's object and its body's object.
// Receivers are gathered before any is called; one that goes away meanwhile is skipped.
void deliver(World& w, ContactBuffers& buf, const ContactBuffers::Event& e, uint32_t step) {
    eng::Collider* self = e.self.get();
    eng::Collider* other = e.other.get();
    if (!self || !other || !is_live(self) || !is_live(other)) return;
    const uint32_t bit = kEventBits[e.type];
    GameObject* targets[2] = {&self->game_object(), nullptr};
    // The body the proxy named when the event was raised, while nothing has changed in the world
    // since (a handler that adds, removes or moves a body or collider marks the world dirty; one that
    // steps it moves the step on); else found afresh.
    const bool same_world = e.body_known && !w.dirty && w.step_count == step;
    if (Rigidbody* rb = same_world ? e.body : self->attached_rigidbody())
        if (&rb->game_object() != targets[0]) targets[1] = &rb->game_object();
    for (GameObject* g : targets) {
        if (!g) continue;
        const size_t base = buf.receivers.size();
        for (auto& c : g->components()) {
            if (c->is_destroying()) continue;
            const TypeInfo* t = c->type();
            if (!t || (t->callbacks & bit)) buf.receivers.emplace_back(c.get());
        }
        for (size_t i = base; i < buf.receivers.size(); ++i) {
            Component* c = buf.receivers[i].get();
            if (!c || !is_live(c)) continue;
            other = e.other.get();
            if (!other) break;
            const Collision* col = e.collision >= 0 ? &buf.collisions[size_t(e.collision)] : nullptr;
            switch (e.type) {
                case TriggerEnter: c->on_trigger_enter(*other); break;
                case TriggerStay: c->on_trigger_stay(*other); break;
                case TriggerExit: c->on_trigger_exit(*other); break;
                case CollisionEnter: c->on_collision_enter(*col); break;
                case CollisionStay: c->on_collision_stay(*col); break;
                case CollisionExit: c->on_collision_exit(*col); break;
            }
        }
        buf.receivers.resize(base);
        if (!e.other.get()) return;
    }
}

// A collision record from the pool, describing the other side.
int make_collision(ContactBuffers& buf, const eng::Collider& other, Rigidbody* other_body, Vec3 rel) {
    if (buf.collisions_used == buf.collisions.size()) buf.collisions.emplace_back();
    Collision& col = buf.collisions[buf.collisions_used];
    col.collider = const_cast<eng::Collider*>(&other);
    col.rigidbody = other_body;
    col.game_object = &other.game_object();
    col.relative_velocity = rel;
    col.contacts.clear();
    return int(buf.collisions_used++);
}

int make_collision(ContactBuffers& buf, const eng::Collider& other, Vec3 rel) {
    return make_collision(buf, other, other.attached_rigidbody(), rel);
}

// The collider proxy behind one side of a contact point.
ColliderProxy* side_proxy(Owner* owner, int child) {
    if (owner->owner_kind == Owner::Collider) return static_cast<ColliderProxy*>(owner);
    auto* b = static_cast<BodyProxy*>(owner);
    if (child < 0 || child >= int(b->parts.size())) return b->parts.size() == 1 ? b->parts[0] : nullptr;
    return b->parts[size_t(child)];
}

void report_contacts(World& w, ContactBuffers& buf) {
    const uint32_t step = ++w.step_count;
    buf.touches.clear();
    buf.raw.clear();
    buf.events.clear();
    buf.exits.clear();
    buf.collisions_used = 0;

    // Touching pairs, one manifold at a time: a manifold's points usually share one pair of colliders,
    // so its checks run once per pair met, not once per point.
    int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        auto* w0 = static_cast<Owner*>(o0->getUserPointer());
        auto* w1 = static_cast<Owner*>(o1->getUserPointer());
        if (!w0 || !w1) continue;
        // Each side's collider comes from its proxy, which knows its body, flags and listeners: no
        // walks over parents or components here.
        ColliderProxy* last_a = nullptr;
        ColliderProxy* last_b = nullptr;
        int touch = -1;       // the last pair's touch, or -1 when it reports nothing
        bool trigger = false;
        PairState* found = nullptr;  // the last pair's state when not yet met this step
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderProxy* a = side_proxy(w0, pt.m_index0);
            ColliderProxy* b = side_proxy(w1, pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a != last_a || b != last_b) {
                last_a = a;
                last_b = b;
                touch = -1;
                trigger = a->is_trigger || b->is_trigger;
                if (!layers_collide(a->owner_object->layer(), b->owner_object->layer())) {
                    touch = -2;
                } else {
                    bool swap = b->order < a->order;
                    PairKey k = swap ? PairKey(b->order, a->order) : PairKey(a->order, b->order);
                    found = w.pairs.find(k);
                    if (found && found->seen_step == step) touch = found->touch;
                    else touch = -3 - int(swap);  // not yet met this step: decided at its first touching point
                }
            }
            if (touch == -2) continue;
            if (trigger ? pt.getDistance() >= 0 : pt.getDistance() > kTouch) continue;
            if (touch <= -3) {
                bool swap = touch == -4;
                if (!trigger && !collision_reports(*a, *b)) {
                    touch = -2;  // the same colliders give the same answer for the manifold's other points
                    continue;
                }
                PairKey k = swap ? PairKey(b->order, a->order) : PairKey(a->order, b->order);
                // Nothing was added to the table since `found` was looked up.
                PairState* s = found;
                bool fresh = !s || s->trigger != trigger;
                if (!s) s = &w.pairs.insert(k);
                s->a = swap ? b->collider : a->collider;
                s->b = swap ? a->collider : b->collider;
                s->trigger = trigger;
                s->seen_step = step;
                s->touch = touch = int(buf.touches.size());
                buf.touches.push_back({k, swap ? b : a, swap ? a : b, trigger, fresh});
            }
            if (!trigger) {
                Vec3 normal = vec(pt.m_normalWorldOnB);  // points from body1 towards body0
                Vec3 point = (vec(pt.getPositionWorldOnA()) + vec(pt.getPositionWorldOnB())) * 0.5f;
                // Normals pushing the pair's first collider away from the second.
                bool first_is_body0 = buf.touches[size_t(touch)].a == a;
                buf.raw.push_back({touch, {point, first_is_body0 ? normal : -normal, float(pt.getDistance())}});
            }
        }
    }

    // Points grouped by pair, in the order they were found.
    buf.fill.assign(buf.touches.size(), 0);
    for (auto& [t, p] : buf.raw) ++buf.touches[size_t(t)].count;
    uint32_t at = 0;
    for (size_t t = 0; t < buf.touches.size(); ++t) {
        buf.touches[t].first = at;
        at += buf.touches[t].count;
    }
    buf.points.resize(buf.raw.size());
    for (auto& [t, p] : buf.raw) {
        const auto& tc = buf.touches[size_t(t)];
        buf.points[tc.first + buf.fill[size_t(t)]++] = p;
    }

    // Events in the pairs' order, whatever the order the physics library found them in.
    std::sort(buf.touches.begin(), buf.touches.end(), [](auto& x, auto& y) { return x.key < y.key; });
    for (const auto& t : buf.touches) {
        if (t.trigger) {
            uint8_t type = t.fresh ? TriggerEnter : TriggerStay;
            if (has_listener(*t.a, kEventBits[type])) buf.events.push_back({type, t.a->collider, t.b->collider, -1, true, body_of(*t.a)});
            if (has_listener(*t.b, kEventBits[type])) buf.events.push_back({type, t.b->collider, t.a->collider, -1, true, body_of(*t.b)});
        } else {
            uint8_t type = t.fresh ? CollisionEnter : CollisionStay;
            bool la = has_listener(*t.a, kEventBits[type]), lb = has_listener(*t.b, kEventBits[type]);
            if (!la && !lb) continue;
            Vec3 rel = velocity_at(*t.a) - velocity_at(*t.b);
            if (la) {
                int ca = make_collision(buf, *t.b->collider, body_of(*t.b), rel);
                auto& cs = buf.collisions[size_t(ca)].contacts;
                cs.assign(buf.points.begin() + t.first, buf.points.begin() + t.first + t.count);
                buf.events.push_back({type, t.a->collider, t.b->collider, ca, true, body_of(*t.a)});
            }
            if (lb) {
                int cb = make_collision(buf, *t.a->collider, body_of(*t.a), -rel);
                auto& cs = buf.collisions[size_t(cb)].contacts;
                for (uint32_t i = t.first; i < t.first + t.count; ++i)
                    cs.push_back({buf.points[i].point, -buf.points[i].normal, buf.points[i].separation});
                buf.events.push_back({type, t.b->collider, t.a->collider, cb, true, body_of(*t.b)});
            }
        }
    }

    // Pairs that stopped touching, in the pairs' order.
    w.pairs.for_each([&](const PairKey& k, PairState& s) {
        if (s.seen_step != step) buf.exits.emplace_back(k, s);
    });
    std::sort(buf.exits.begin(), buf.exits.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [k, s] : buf.exits) {
        w.pairs.erase(k);
        // A destroyed side leaves quietly; a disabled one still hears the exit.
        eng::Collider* a = s.a.get();
        eng::Collider* b = s.b.get();
        if (!a || !b) continue;
        if (s.trigger) {
            if (has_listener(*a, kTriggerExit)) buf.events.push_back({TriggerExit, s.a, s.b, -1});
            if (has_listener(*b, kTriggerExit)) buf.events.push_back({TriggerExit, s.b, s.a, -1});
        } else {
            bool la = has_listener(*a, kCollisionExit), lb = has_listener(*b, kCollisionExit);
            if (!la && !lb) continue;
            Vec3 rel = velocity_at(*a) - velocity_at(*b);
            if (la) buf.events.push_back({CollisionExit, s.a, s.b, make_collision(buf, *b, rel)});
            if (lb) buf.events.push_back({CollisionExit, s.b, s.a, make_collision(buf, *a, -rel)});
        }
    }
    w.last_events = int(buf.events.size());
    for (const auto& e : buf.events) deliver(w, buf, e, step);
}

void report_contacts(World& w) {
    // A handler that steps the world again reports into buffers of its own.
    if (w.reporting > 0) {
        ContactBuffers nested;
        ++w.reporting;
        report_contacts(w, nested);
        --w.reporting;
        return;
    }
    ++w.reporting;
    report_contacts(w, w.contacts);
    --w.reporting;
}
}  // namespace

void step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    World* w = g_world.get();
    if (!w) return;
    flush();
    sync_from_transforms(*w);
    flush();  // scale changes found while syncing
    for (BodyProxy* b : w->body_list)
        if (b->body) b->pre_step_velocity = vec(b->body->getLinearVelocity());
    w->world.stepSimulation(dt, 0, dt);
    write_back(*w);
    report_contacts(*w);
}

}  // namespace phys

// ---------------------------------------------------------------------------------------------
// Settings and module registration

namespace physics {

Vec3 gravity() { return phys::g_gravity; }

void set_gravity(Vec3 g) {
    if (!g.is_finite()) {
        log::warning("physics: gravity is not a number; kept as it was");
        return;
    }
    phys::g_gravity = g;
    if (phys::World* w = phys::world()) {
        w->world.setGravity(phys::bt(g));
        for (auto& [k, b] : w->bodies)
            if (b->body && b->rb->use_gravity()) {
                b->body->setGravity(phys::bt(g));
                b->body->activate();
            }
    }
}

void ignore_layer_collision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::warning(format("physics: no layer pair {0}, {1}", a, b));
        return;
    }
    if (ignore) {
        phys::g_ignore[a] |= 1u << b;
        phys::g_ignore[b] |= 1u << a;
    } else {
        phys::g_ignore[a] &= ~(1u << b);
        phys::g_ignore[b] &= ~(1u << a);
    }
    // Pairs already found keep their filter result; make the broadphase look again.
    if (phys::World* w = phys::world()) {
        for (auto& [k, c] : w->colliders) c->dirty = true;
        for (auto& [k, bd] : w->bodies) bd->dirty = true;
        w->dirty = true;
    }
}

bool layer_collision_ignored(int a, int b) { return !phys::layers_collide(a, b); }

uint32_t collision_mask(int layer) {
    if (layer < 0 || layer > 31) return kAllLayers;
    return ~phys::g_ignore[layer];
}

void sync_transforms() {
    phys::World* w = phys::world();
    if (!w) return;
    phys::flush();
    phys::sync_from_transforms(*w);
    phys::flush();
}

void simulate(float dt) { phys::step(dt); }

void set_skip_unchanged_pairs(bool on) { phys::Dispatcher::skip_unchanged = on; }

void set_keep_still_bounds(bool on) { phys::DynamicsWorld::keep_still_bounds = on; }

Rigidbody* body_in_world(const Collider& c) {
    phys::flush();
    phys::ColliderProxy* p = phys::proxy_of(c);
    return p ? phys::body_of(*p) : nullptr;
}

Stats stats() {
    Stats s;
    phys::World* w = phys::world();
    if (!w) return s;
    s.colliders = int(w->colliders.size());
    s.bodies = int(w->bodies.size());
    s.contact_events = w->last_events;
    s.pairs_tested = w->dispatcher.tested;
    s.pairs_skipped = w->dispatcher.skipped;
    s.bounds_refreshed = w->world.refreshed;
    s.bounds_kept = w->world.kept;
    s.bounds_parked = w->world.parked;
    for (auto& [k, j] : w->joints) s.joints += j->constraint != nullptr;
    w->pairs.for_each([&](const phys::PairKey&, const phys::PairState& p) { (p.trigger ? s.trigger_pairs : s.collision_pairs)++; });
    return s;
}

}  // namespace physics

void register_physics_types();  // colliders.cpp

void register_physics_module() {
    static bool done = false;
    if (done) return;
    done = true;
    register_physics_types();
    Engine::add_hook(Phase::FixedStep, [] { phys::step(Time::fixed_delta_time()); });
    Engine::add_parent_hook(phys::parent_changed);
    Engine::add_reset_hook([] {
        phys::g_world.reset();
        phys::g_gravity = Vec3(0, -9.81f, 0);
        std::fill(std::begin(phys::g_ignore), std::end(phys::g_ignore), 0u);
    });
}

}  // namespace eng
