// Scene queries: rays, sphere and box overlaps, closest points.
#include <algorithm>

#include "platform/physics/world.h"

namespace eng {

namespace {
using phys::bt;
using phys::vec;

bool passes(const Collider* c, uint32_t mask, QueryTriggers q) {
    if (!c) return false;
    if (q == QueryTriggers::Ignore && c->is_trigger()) return false;
    int l = c->game_object().layer();
    return l < 0 || l > 31 || ((mask >> l) & 1u);
}

// A proxy may hold colliders the query wants (per-collider checks come later for bodies).
bool may_pass(const btCollisionObject* o, uint32_t mask, QueryTriggers q) {
    auto* owner = static_cast<const phys::Owner*>(o->getUserPointer());
    if (!owner) return false;
    if (owner->owner_kind == phys::Owner::Collider)
        return passes(static_cast<const phys::ColliderProxy*>(owner)->collider, mask, q);
    return !static_cast<const phys::BodyProxy*>(owner)->parts.empty();
}

bool bad_input(bool ok, const char* what) {
    if (ok) return false;
    static bool warned = false;
    phys::warn_once(warned, std::string("physics: ") + what + " with a value that is not a number; nothing found");
    return true;
}

phys::World* ready_world() {
    phys::World* w = phys::world();
    if (w) phys::flush();
    return w;
}

// Rays are cut where the world ends: Bullet needs finite rays, and short ones keep hit points exact.
float usable_length(phys::World& w, Vec3 origin, float max_distance) {
    btVector3 mn, mx;
    w.broadphase.getBroadphaseAabb(mn, mx);
    float reach = 1e6f;
    if (vec(mn).is_finite() && vec(mx).is_finite() && mn.x() <= mx.x()) {
        Vec3 a = vec(mn), b = vec(mx);
        Vec3 far{std::max(std::fabs(origin.x - a.x), std::fabs(origin.x - b.x)),
                 std::max(std::fabs(origin.y - a.y), std::fabs(origin.y - b.y)),
                 std::max(std::fabs(origin.z - a.z), std::fabs(origin.z - b.z))};
        reach = std::min(reach, far.magnitude() + 1.0f);
    }
    return std::min(max_distance, reach);
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(Vec3 from, Vec3 to, float length, uint32_t mask, QueryTriggers q, bool all)
        : from_(from), to_(to), length_(length), mask_(mask), q_(q), all_(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return may_pass(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, q_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = phys::collider_of(r.m_collisionObject, child);
        if (!passes(c, mask_, q_)) return m_closestHitFraction;
        float f = float(r.m_hitFraction);
        if (!all_ && f >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit h;
        h.point = Vec3::lerp_unclamped(from_, to_, f);
        h.normal = vec(n).normalized();
        h.distance = f * length_;
        h.collider = c;
        h.rigidbody = c->attached_rigidbody();
        h.transform = &c->transform();
        hits.push_back(h);
        m_collisionObject = r.m_collisionObject;
        if (all_) return m_closestHitFraction;  // keep the whole ray
        m_closestHitFraction = f;
        return f;
    }
    Vec3 from_, to_;
    float length_;
    uint32_t mask_;
    QueryTriggers q_;
    bool all_;
    std::vector<RaycastHit> hits;
};

std::vector<RaycastHit> cast(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask, QueryTriggers q,
                             bool all) {
    if (bad_input(origin.is_finite() && direction.is_finite() && !std::isnan(max_distance), "raycast")) return {};
    Vec3 dir = direction.normalized();
    if (dir.sqr_magnitude() == 0 || !(max_distance > 0)) return {};
    phys::World* w = ready_world();
    if (!w) return {};
    float len = usable_length(*w, origin, max_distance);
    Vec3 to = origin + dir * len;
    RayCallback cb(origin, to, len, mask, q, all);
    w->world.rayTest(bt(origin), bt(to), cb);
    auto hits = std::move(cb.hits);
    if (all) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    } else if (hits.size() > 1) {
        auto best = std::min_element(hits.begin(), hits.end(),
                                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        RaycastHit h = *best;
        hits = {h};
    }
    return hits;
}

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* p) override {
        objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

// Colliders whose objects' boxes touch the given box, filtered, in id order.
std::vector<Collider*> candidates(phys::World& w, Vec3 mn, Vec3 mx, uint32_t mask, QueryTriggers q) {
    AabbCollector ac;
    w.broadphase.aabbTest(bt(mn), bt(mx), ac);
    std::vector<Collider*> out;
    for (const btCollisionObject* o : ac.objects) {
        auto* owner = static_cast<const phys::Owner*>(o->getUserPointer());
        if (!owner) continue;
        if (owner->owner_kind == phys::Owner::Collider) {
            Collider* c = static_cast<const phys::ColliderProxy*>(owner)->collider;
            if (passes(c, mask, q)) out.push_back(c);
        } else {
            for (phys::ColliderProxy* part : static_cast<const phys::BodyProxy*>(owner)->parts)
                if (passes(part->collider, mask, q)) out.push_back(part->collider);
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return phys::key(*a) < phys::key(*b); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<Collider*> sphere_hits(Vec3 center, float radius, uint32_t mask, QueryTriggers q) {
    if (bad_input(center.is_finite() && std::isfinite(radius), "sphere overlap")) return {};
    if (radius < 0) return {};
    phys::World* w = ready_world();
    if (!w) return {};
    Vec3 r(radius, radius, radius);
    std::vector<Collider*> out;
    for (Collider* c : candidates(*w, center - r, center + r, mask, q))
        if ((c->closest_point(center) - center).sqr_magnitude() <= radius * radius) out.push_back(c);
    return out;
}

struct BoxCallback : btCollisionWorld::ContactResultCallback {
    BoxCallback(const btCollisionObject* self, uint32_t mask, QueryTriggers q) : self_(self), mask_(mask), q_(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return o != self_ && may_pass(o, mask_, q_);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        bool first_is_self = w0->getCollisionObject() == self_;
        const btCollisionObject* o = first_is_self ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = phys::collider_of(o, first_is_self ? i1 : i0);
        if (passes(c, mask_, q_)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* self_;
    uint32_t mask_;
    QueryTriggers q_;
    std::vector<Collider*> found;
};

std::vector<Collider*> box_hits(Vec3 center, Vec3 half, Quat rot, uint32_t mask, QueryTriggers q) {
    if (bad_input(center.is_finite() && half.is_finite() && phys::finite(rot), "box overlap")) return {};
    phys::World* w = ready_world();
    if (!w) return {};
    btVector3 he(std::max(std::fabs(half.x), 1e-4f), std::max(std::fabs(half.y), 1e-4f),
                 std::max(std::fabs(half.z), 1e-4f));
    btBoxShape box(he);
    box.setMargin(std::min(btScalar(0.04), he[he.minAxis()] * btScalar(0.5)));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(btTransform(bt(rot.normalized()), bt(center)));
    BoxCallback cb(&query, mask, q);
    w->world.contactTest(&query, cb);
    auto out = std::move(cb.found);
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return phys::key(*a) < phys::key(*b); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

int copy_out(const std::vector<Collider*>& found, std::span<Collider*> out) {
    size_t n = std::min(found.size(), out.size());
    std::copy_n(found.begin(), n, out.begin());
    return int(n);
}
}  // namespace

namespace physics {

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask,
                                  QueryTriggers triggers) {
    auto hits = cast(origin, direction, max_distance, layer_mask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t layer_mask,
                                    QueryTriggers triggers) {
    return cast(origin, direction, max_distance, layer_mask, triggers, true);
}

std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, uint32_t layer_mask, QueryTriggers triggers) {
    Vec3 d = to - from;
    float len = d.magnitude();
    if (!(len > 0)) return std::nullopt;
    return raycast(from, d, len, layer_mask, triggers);
}

int overlap_sphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layer_mask, QueryTriggers triggers) {
    return copy_out(sphere_hits(center, radius, layer_mask, triggers), out);
}

std::vector<Collider*> overlap_sphere(Vec3 center, float radius, uint32_t layer_mask, QueryTriggers triggers) {
    return sphere_hits(center, radius, layer_mask, triggers);
}

int overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, std::span<Collider*> out, uint32_t layer_mask,
                QueryTriggers triggers) {
    return copy_out(box_hits(center, half_extents, rotation, layer_mask, triggers), out);
}

std::vector<Collider*> overlap_box(Vec3 center, Vec3 half_extents, Quat rotation, uint32_t layer_mask,
                                   QueryTriggers triggers) {
    return box_hits(center, half_extents, rotation, layer_mask, triggers);
}

bool check_sphere(Vec3 center, float radius, uint32_t layer_mask, QueryTriggers triggers) {
    return !sphere_hits(center, radius, layer_mask, triggers).empty();
}

Vec3 closest_point(Vec3 point, const Collider& c) { return c.closest_point(point); }

}  // namespace physics
}  // namespace eng
